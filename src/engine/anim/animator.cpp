/*
 * Keeps animation parameters in maps keyed by hashed name; the setters write them, and
 * ConsumeTrigger reads and clears in one step.
 */
#include "engine/anim/animator.h"

#include <cstdint>

namespace engine {

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs, so ids can be kept in statics.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Large hashes become negative ids, which serve as keys just as well.
    return static_cast<int>(h);
}

void Animator::SetBool(int id, bool value) {
    bools_[id] = value;
}

bool Animator::GetBool(int id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(int id) {
    triggers_[id] = true;
    ++triggerCounts_[id];
    // Raised last, so a listener already finds the trigger set and can consume it.
    if (isActiveAndEnabled()) triggerSet.Invoke(id);
}

void Animator::ResetTrigger(int id) {
    triggers_[id] = false;
}

bool Animator::IsTriggerSet(int id) const {
    auto it = triggers_.find(id);
    return it != triggers_.end() && it->second;
}

bool Animator::ConsumeTrigger(int id) {
    auto it = triggers_.find(id);
    // An id never set and one already consumed both give false. Two sets before one consume yield
    // true once, while TriggerCount says 2.
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

int Animator::TriggerCount(std::string_view name) const {
    auto it = triggerCounts_.find(StringToHash(name));
    return it == triggerCounts_.end() ? 0 : it->second;
}

}  // namespace engine

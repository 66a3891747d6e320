/*
 * Keeps named volume parameters in one table that the mixer shares with its groups, so a value set
 * on the mixer shows in a group's next gain() call. Shared ownership keeps the table alive for
 * groups that outlast the mixer.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioMixerGroup::gain() const {
    if (parameter_.empty() || !params_) return 1.0f;
    auto it = params_->values.find(parameter_);
    // Clamped on reading only: a stored 1.5 plays as 1, while GetFloat still returns 1.5.
    return it == params_->values.end() ? 1.0f : std::clamp(it->second, 0.0f, 1.0f);
}

AudioMixer::AudioMixer(std::string name)
    : name_(std::move(name)), params_(std::make_shared<AudioMixerGroup::Params>()) {}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::string volumeParameter) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->name_ = std::move(name);
    g->parameter_ = volumeParameter;
    g->params_ = params_;
    // emplace leaves an existing entry alone, so a second group tied to the same parameter does
    // not reset its value.
    if (!volumeParameter.empty()) params_->values.emplace(std::move(volumeParameter), 1.0f);
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = params_->values.find(name);
    // NaN has to be refused here because the clamp in gain() would let it through.
    if (it == params_->values.end() || !std::isfinite(value)) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = params_->values.find(name);
    if (it == params_->values.end()) return false;
    value = it->second;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = params_->values.find(name);
    if (it == params_->values.end()) return false;
    it->second = 1.0f;
    return true;
}

}  // namespace engine

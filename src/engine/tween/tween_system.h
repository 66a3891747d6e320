#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

// What a tween drives: Begin reads the start value, Apply writes the value at eased progress u.
// Cores live in blocks that the tween system keeps for reuse, one free list per size, so a game
// that starts tweens every frame allocates nothing once the lists are warm. Main thread only.
class TweenCore {
  public:
    virtual ~TweenCore() = default;
    virtual void Begin() = 0;
    virtual void Apply(float u) = 0;

    static void* operator new(std::size_t size);
    // Sized: the virtual destructor passes the size of the type that was made.
    static void operator delete(void* p, std::size_t size) noexcept;
    // Over-aligned cores bypass the pool.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        (void)size;
        ::operator delete(p, align);
    }
};

// Runs every tween in the tween phase of the frame. A tween made during a frame runs from the next
// frame's tween phase on, so a tween of d seconds ends at the first frame whose game (or real)
// time is d past the frame it was made in. Tweens on one target run side by side; a tween ends
// silently when its target is destroyed.
class TweenSystem : public WorldSystem {
  public:
    static TweenSystem& current() { return World::Current().System<TweenSystem>(); }

    Tween Add(const Object* target, std::unique_ptr<TweenCore> core, float duration);
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const { return active_; }

    void OnTweens() override;

  private:
    friend class Tween;
    enum class State : uint8_t { Free, Waiting, Running, Done };
    struct Slot {
        uint32_t gen = 0;
        State state = State::Free;
        Ease ease = kDefaultEase;
        bool realTime = false;
        bool begun = false;
        int createdFrame = 0;
        double duration = 0;
        double delay = 0;
        double elapsed = 0;
        const Object* target = nullptr;
        std::shared_ptr<ObjectLife> life;
        std::unique_ptr<TweenCore> core;
        std::function<void()> onComplete;
    };

    Slot* Get(uint32_t slot, uint32_t gen);
    const Slot* Get(uint32_t slot, uint32_t gen) const;
    static bool TargetAlive(const Slot& s);
    void Step(uint32_t index, double dt);
    void Finish(uint32_t index, bool callBack);
    void Release(uint32_t index);
    static void Call(const Object* target, const std::function<void()>& fn);

    std::deque<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> doneAtOnce_;  // ended when made; freed at the next tween phase
    int active_ = 0;
};

}  // namespace engine

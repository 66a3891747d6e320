/*
 * Runs tweens in reusable slots, each addressed by an index and a generation. Add fills a slot and
 * returns a handle, OnTweens steps the running slots once a frame, Finish applies the end value
 * and Release frees the slot. Release also raises the generation, which makes old handles stale.
 * The Tween methods look their slot up through the current world on each call and do nothing when
 * it is gone.
 */
#include "engine/tween/tween_system.h"

#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"

namespace engine {
namespace {
// Frame times summed in doubles can fall a hair short of the duration.
constexpr double kEndSlack = 1e-6;

// Null without a current world, which turns handle calls into no-ops.
TweenSystem* CurrentSystem() {
    return World::HasCurrent() ? World::Current().FindSystem<TweenSystem>() : nullptr;
}

// Free blocks for tween cores by size class (16-byte steps). Larger cores use the heap.
constexpr std::size_t kBlockStep = 16;
constexpr std::size_t kPooledClasses = 16;  // cores up to 256 bytes

struct CorePool {
    std::array<std::vector<void*>, kPooledClasses> free;
};

CorePool& Pool() {
    // Never destroyed: a world may free its tweens during static destruction.
    static CorePool* pool = new CorePool;
    return *pool;
}

// Rounds up to 16-byte steps, counted from 0: 16 bytes give class 0, 17 give class 1, 256 give
// class 15, and 257 give class 16, which is past the pool. The size must not be 0, which would
// wrap around.
std::size_t SizeClass(std::size_t size) {
    return (size + kBlockStep - 1) / kBlockStep - 1;
}
}  // namespace

void* TweenCore::operator new(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c >= kPooledClasses) return ::operator new(size);
    auto& list = Pool().free[c];
    // Allocates the whole class size, because the block may later serve any core of that class: a
    // 40-byte core falls in class 2 and gets 48 bytes.
    if (list.empty()) return ::operator new((c + 1) * kBlockStep);
    void* p = list.back();
    list.pop_back();
    return p;
}

void TweenCore::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    // The block doesn't record its class, so size must be the one given to operator new.
    const std::size_t c = SizeClass(size);
    if (c >= kPooledClasses) {
        ::operator delete(p);
        return;
    }
    auto& list = Pool().free[c];
    if (list.size() == list.capacity()) {
        // Grow ahead, so that giving blocks back rarely allocates; out of memory, free the block.
        try {
            list.reserve(list.size() * 2 + 64);
        } catch (...) {
            ::operator delete(p);
            return;
        }
    }
    // Room was made above, so this can't throw out of a noexcept function.
    list.push_back(p);
}

Tween TweenSystem::Add(const Object* target, std::unique_ptr<TweenCore> core, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // Raised here and again in Release, so a slot's first tween has generation 1, the free slot 2
    // and its next tween 3. A handle from the first use can't match the later one.
    ++s.gen;
    s.state = State::Running;
    s.ease = kDefaultEase;
    s.realTime = false;
    s.begun = false;
    s.createdFrame = World::Current().time().frameCount;
    // Negative and NaN durations also fail the comparison and become 0.
    s.duration = duration > 0 ? duration : 0;
    s.delay = 0;
    s.elapsed = 0;
    s.target = target;
    // Holding the life record lets TargetAlive notice a destroyed target without following the raw
    // pointer, which may dangle by then.
    s.life = target ? target->Life() : nullptr;
    s.core = std::move(core);
    s.onComplete = nullptr;
    ++active_;
    const Tween handle(index, s.gen);
    // The slot stays in the Done state until the next tween phase, so an OnComplete chained to the
    // returned handle still finds it and can call back at once.
    if (s.duration == 0) {
        // A zero-length tween takes its end value at once.
        Finish(index, false);
        slots_[index].state = State::Done;
        doneAtOnce_.push_back(index);
    }
    return handle;
}

// Done slots are returned as well, so callers that need a running tween must check the state
// themselves.
TweenSystem::Slot* TweenSystem::Get(uint32_t slot, uint32_t gen) {
    if (slot >= slots_.size() || slots_[slot].gen != gen || slots_[slot].state == State::Free)
        return nullptr;
    return &slots_[slot];
}

const TweenSystem::Slot* TweenSystem::Get(uint32_t slot, uint32_t gen) const {
    return const_cast<TweenSystem*>(this)->Get(slot, gen);
}

// A tween made without a target has no life record and counts as alive.
bool TweenSystem::TargetAlive(const Slot& s) {
    return !s.life || (s.life->ptr != nullptr && !s.life->destroying);
}

void TweenSystem::Call(const Object* target, const std::function<void()>& fn) {
    if (fn) Guard(target, "tween completion", fn);
}

void TweenSystem::Release(uint32_t index) {
    Slot& s = slots_[index];
    // Makes a second release harmless; otherwise the index would enter free_ twice and two tweens
    // would share one slot.
    if (s.state == State::Free) return;
    // Finish already took Done tweens off the active count.
    if (s.state != State::Done) --active_;
    s.state = State::Free;
    ++s.gen;
    s.core.reset();
    s.onComplete = nullptr;
    s.life.reset();
    s.target = nullptr;
    free_.push_back(index);
}

void TweenSystem::Finish(uint32_t index, bool callBack) {
    Slot& s = slots_[index];
    // The callback, life record and target are taken out of the slot because Release clears them
    // before the callback runs.
    std::function<void()> done = std::move(s.onComplete);
    s.onComplete = nullptr;
    std::shared_ptr<ObjectLife> life = s.life;
    const Object* target = s.target;
    Guard(target, "tween", [&s] {
        // A tween can finish before it began, when it has zero length or is completed during its
        // delay. Begin must still read the start value before Apply.
        if (!s.begun) {
            s.begun = true;
            s.core->Begin();
        }
        s.core->Apply(1.0f);
    });
    if (callBack) {
        // Free the slot first: the callback may start new tweens or ask whether this one runs.
        Release(index);
        // Checked again on the local copy, since applying the end value may have destroyed the
        // target.
        if (!life || (life->ptr && !life->destroying)) Call(target, done);
    } else {
        --active_;
        s.state = State::Done;
        s.onComplete = std::move(done);
    }
}

void TweenSystem::Step(uint32_t index, double dt) {
    Slot& s = slots_[index];
    if (s.delay > 0) {
        s.delay -= dt;
        if (s.delay > 0) return;
        // Time left over from the delay goes to the tween: with 0.05 s of delay left and a step of
        // 0.08 s, delay becomes -0.03 and the tween runs 0.03 s this frame.
        dt = -s.delay;
        s.delay = 0;
    }
    if (!s.begun) {
        s.begun = true;
        if (!Guard(s.target, "tween", [&s] { s.core->Begin(); })) {
            Release(index);
            return;
        }
    }
    s.elapsed += dt;
    // With a duration of 0.5, an elapsed time of 0.4999995 already counts as the end, which saves
    // an extra frame.
    if (s.elapsed + kEndSlack >= s.duration) {
        Finish(index, true);
        return;
    }
    // Elapsed is below the duration here, so the divisor is above 0 and the ratio stays under 1.
    const float u = Evaluate(s.ease, static_cast<float>(s.elapsed / s.duration));
    // A step whose Guard returns false drops the tween without its completion callback.
    if (!Guard(s.target, "tween", [&s, u] { s.core->Apply(u); })) Release(index);
}

void TweenSystem::OnTweens() {
    // Handles to zero-length tweens go stale here, before anything is stepped.
    for (uint32_t index : doneAtOnce_) Release(index);
    doneAtOnce_.clear();
    const TimeState& time = World::Current().time();
    const int frame = time.frameCount;
    const double scaled = time.deltaTime;
    const double real = time.unscaledDeltaTime;
    // Tweens made during this pass wait for the next frame; the deque keeps slots in place.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        // The frame check is needed besides the bound n, because a tween made during this pass may
        // reuse a freed slot below n.
        if (s.state != State::Running || s.createdFrame == frame) continue;
        if (!TargetAlive(s)) {
            Release(static_cast<uint32_t>(i));
            continue;
        }
        Step(static_cast<uint32_t>(i), s.realTime ? real : scaled);
    }
}

int TweenSystem::Kill(const Object* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Running || s.target != target) continue;
        ++n;
        // With a dead target the tween is released without jumping to its end or calling back, yet
        // it still counts in the result.
        if (complete && TargetAlive(s))
            Finish(static_cast<uint32_t>(i), true);
        else
            Release(static_cast<uint32_t>(i));
    }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Running) continue;
        ++n;
        if (complete && TargetAlive(s))
            Finish(static_cast<uint32_t>(i), true);
        else
            Release(static_cast<uint32_t>(i));
    }
    return n;
}

// The liveness test matters between a target's destruction and the next tween phase, when its
// slots are still marked Running.
bool TweenSystem::IsTweening(const Object* target) const {
    for (const Slot& s : slots_)
        if (s.state == State::Running && s.target == target && TargetAlive(s)) return true;
    return false;
}

// ----------------------------------------------------------------------------------------------
// Handle

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* ts = CurrentSystem())
        if (auto* s = ts->Get(slot_, gen_)) s->ease = ease;
    return *this;
}

// Ignored once the tween has begun; a negative delay becomes 0.
Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem* ts = CurrentSystem())
        if (auto* s = ts->Get(slot_, gen_);
            s && s->state == TweenSystem::State::Running && !s->begun)
            s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenSystem* ts = CurrentSystem())
        if (auto* s = ts->Get(slot_, gen_)) s->realTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    TweenSystem* ts = CurrentSystem();
    auto* s = ts ? ts->Get(slot_, gen_) : nullptr;
    if (!s) return *this;
    // A zero-length tween has already ended, so the callback runs now and isn't stored. On a
    // running tween, a later callback replaces the earlier one.
    if (s->state == TweenSystem::State::Done) {
        if (TweenSystem::TargetAlive(*s)) ts->Call(s->target, fn);
    } else {
        s->onComplete = std::move(fn);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSystem* ts = CurrentSystem();
    auto* s = ts ? ts->Get(slot_, gen_) : nullptr;
    // A Done tween has its end value already, so there is nothing left to stop or complete.
    if (!s || s->state != TweenSystem::State::Running) return;
    if (complete && TweenSystem::TargetAlive(*s))
        ts->Finish(slot_, true);
    else
        ts->Release(slot_);
}

// Turns false as soon as the target dies, even before the tween phase frees the slot.
bool Tween::IsActive() const {
    const TweenSystem* ts = CurrentSystem();
    const auto* s = ts ? ts->Get(slot_, gen_) : nullptr;
    return s && s->state == TweenSystem::State::Running && TweenSystem::TargetAlive(*s);
}

// A stale handle reads 0, just like a zero-length tween whose slot is still held.
float Tween::Duration() const {
    const TweenSystem* ts = CurrentSystem();
    const auto* s = ts ? ts->Get(slot_, gen_) : nullptr;
    return s ? static_cast<float>(s->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const TweenSystem* ts = CurrentSystem();
    const auto* s = ts ? ts->Get(slot_, gen_) : nullptr;
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

}  // namespace engine

// Routine scheduling: slots with generations so stale references are skipped without lookups,
// and wait structures (timer heaps, frame lists) that never allocate once warmed up.
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (World::HasCurrent() && !World::Current().RoutineRunning(p.task))
            return std::noop_coroutine();  // the task failed or was stopped: do not resume parents
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const char* what = "unknown exception";
    std::string msg;
    try {
        throw;
    } catch (const std::exception& e) {
        msg = e.what();
        what = msg.c_str();
    } catch (...) {
    }
    if (World::HasCurrent()) World::Current().RoutineFailed(task, what);
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    h_.promise().task = parent.promise().task;
    h_.promise().continuation = parent;
    return h_;
}

bool Coroutine::IsRunning() const {
    return World::HasCurrent() && World::Current().RoutineRunning(ref_);
}

namespace detail {
void SuspendTask(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()>* pred) {
    World::Current().Suspend(h, kind, seconds, pred);
}
}  // namespace detail

World::TaskSlot* World::Slot(TaskRef ref) {
    if (ref.slot >= slots_.size()) return nullptr;
    TaskSlot& s = slots_[ref.slot];
    return (s.live && s.gen == ref.gen) ? &s : nullptr;
}

const World::TaskSlot* World::Slot(TaskRef ref) const {
    if (ref.slot >= slots_.size()) return nullptr;
    const TaskSlot& s = slots_[ref.slot];
    return (s.live && s.gen == ref.gen) ? &s : nullptr;
}

bool World::RoutineRunning(TaskRef ref) const {
    const TaskSlot* s = Slot(ref);
    return s && !s->stop && !s->done;
}

const std::string* World::RoutineName(TaskRef ref) const {
    const TaskSlot* s = Slot(ref);
    return s ? &s->name : nullptr;
}

TaskRef World::StartRoutine(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner->IsDestroying() || !owner->gameObject().activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     owner->gameObject().name() + "' is inactive!");
        h.destroy();
        return {};
    }
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    TaskSlot& s = slots_[index];
    s.live = true;
    s.stop = s.done = s.executing = false;
    s.wait = WaitKind::None;
    s.owner = owner;
    s.name = std::move(name);
    s.root = h;
    s.leaf = h;
    s.pred = nullptr;
    ++liveRoutines_;
    ++routinesStarted_;
    TaskRef ref{index, s.gen};
    h.promise().task = ref;
    // Drop references to ended routines before keeping this one.
    auto& mine = owner->routines_;
    if (mine.size() >= 8) std::erase_if(mine, [&](const TaskRef& r) { return Slot(r) == nullptr; });
    mine.push_back(ref);
    Resume(ref);
    return ref;
}

void World::Resume(TaskRef ref) {
    TaskSlot* s = Slot(ref);
    if (!s || s->stop || s->done) return;
    s->wait = WaitKind::None;
    s->executing = true;
    std::coroutine_handle<> leaf = s->leaf;
    leaf.resume();
    // The slot deque may have grown during the resume; re-read it.
    TaskSlot& after = slots_[ref.slot];
    after.executing = false;
    if (after.root.done()) after.done = true;
    if (after.stop || after.done) FreeSlot(ref.slot);
}

void World::Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()>* pred) {
    const TaskRef ref = h.promise().task;
    TaskSlot* s = Slot(ref);
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    s->waitFrame = time_.frameCount;
    switch (kind) {
        case WaitKind::NextFrame:
            nextFrame_.push_back(ref);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(ref);
            break;
        case WaitKind::GameTime:
            gameTimers_.push_back({time_.time + seconds, ++timerSeq_, ref});
            std::push_heap(gameTimers_.begin(), gameTimers_.end(), TimerLater);
            break;
        case WaitKind::RealTime:
            realTimers_.push_back({clock_->Seconds() + seconds, ++timerSeq_, ref});
            std::push_heap(realTimers_.begin(), realTimers_.end(), TimerLater);
            break;
        case WaitKind::Until:
            s->pred = pred;
            untils_.push_back(ref);
            break;
        case WaitKind::None:
            break;
    }
}

bool World::TimerLater(const TimerEntry& a, const TimerEntry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void World::RoutineFailed(TaskRef ref, const char* what) {
    TaskSlot* s = Slot(ref);
    if (!s) return;
    s->stop = true;
    ReportException(s->owner ? &s->owner->gameObject() : nullptr,
                    ("routine '" + s->name + "'").c_str(), what);
}

void World::StopRoutine(TaskRef ref) {
    TaskSlot* s = Slot(ref);
    if (!s || s->stop) return;
    s->stop = true;
    // A running routine is freed by Resume once it next suspends.
    if (!s->executing) FreeSlot(ref.slot);
}

void World::FreeSlot(uint32_t index) {
    TaskSlot& s = slots_[index];
    if (!s.live) return;
    s.live = false;
    ++s.gen;
    --liveRoutines_;
    Routine::Handle root = std::exchange(s.root, {});
    s.leaf = {};
    s.pred = nullptr;
    s.owner = nullptr;
    freeSlots_.push_back(index);
    // Destroying the frame runs local destructors, which may start or stop other routines.
    if (root) root.destroy();
}

void World::StopOwnerRoutines(Component* c) {
    if (c->routines_.empty()) return;
    auto refs = std::move(c->routines_);
    c->routines_.clear();
    for (const TaskRef& r : refs) StopRoutine(r);
}

// Waits are given in float seconds: one of a whole number of frames must not slip a frame through
// float rounding of its length.
constexpr double kTimerSlack = 1e-5;

void World::ResumeRoutines() {
    // Game-time timers, real-time timers, then next-frame waits, then predicates.
    while (!gameTimers_.empty() && gameTimers_.front().due <= time_.time + kTimerSlack) {
        std::pop_heap(gameTimers_.begin(), gameTimers_.end(), TimerLater);
        TaskRef ref = gameTimers_.back().ref;
        gameTimers_.pop_back();
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::GameTime) Resume(ref);
    }
    const double real = clock_->Seconds();
    while (!realTimers_.empty() && realTimers_.front().due <= real + kTimerSlack) {
        std::pop_heap(realTimers_.begin(), realTimers_.end(), TimerLater);
        TaskRef ref = realTimers_.back().ref;
        realTimers_.pop_back();
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::RealTime) Resume(ref);
    }
    std::swap(nextFrame_, nextFrameRun_);
    for (const TaskRef& ref : nextFrameRun_) {
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::NextFrame && s->waitFrame < time_.frameCount)
            Resume(ref);
        else if (s && s->wait == WaitKind::NextFrame)
            nextFrame_.push_back(ref);
    }
    nextFrameRun_.clear();
    const size_t n = untils_.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const TaskRef ref = untils_[i];
        TaskSlot* s = Slot(ref);
        if (!s || s->wait != WaitKind::Until) {
            untils_[i] = TaskRef{};
            any = true;
            continue;
        }
        if (s->waitFrame >= time_.frameCount) continue;
        bool ready = false;
        try {
            ready = (*s->pred)();
        } catch (const std::exception& e) {
            RoutineFailed(ref, e.what());
            StopRoutine(ref);
        }
        if (ready) {
            untils_[i] = TaskRef{};
            any = true;
            Resume(ref);
        }
    }
    if (any) std::erase(untils_, TaskRef{});
}

void World::RunEndOfFrame() {
    std::swap(endOfFrame_, endOfFrameRun_);
    for (const TaskRef& ref : endOfFrameRun_) {
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::EndOfFrame) Resume(ref);
    }
    endOfFrameRun_.clear();
}

// ----------------------------------------------------------------------------------------------
// Delayed calls

void World::AddInvoke(Component* owner, std::string name, std::function<void()> fn, double delay,
                      double period) {
    if (owner->IsDestroying()) return;
    invokes_.push_back({owner, std::move(name),
                        std::make_shared<std::function<void()>>(std::move(fn)),
                        time_.time + std::max(0.0, delay), period});
}

void World::CancelInvokes(Component* owner, const std::string_view* name) {
    for (auto& e : invokes_) {
        if (e.owner == owner && !e.cancelled && (!name || e.name == *name)) {
            e.cancelled = true;
            invokesDirty_ = true;
        }
    }
}

bool World::HasInvoke(const Component* owner, const std::string_view* name) const {
    for (const auto& e : invokes_)
        if (e.owner == owner && !e.cancelled && (!name || e.name == *name)) return true;
    return false;
}

void World::RunInvokes() {
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].due > time_.time) continue;
        auto fn = invokes_[i].fn;
        Component* owner = invokes_[i].owner;
        if (invokes_[i].period < 0) {
            invokes_[i].cancelled = true;
            invokesDirty_ = true;
        } else {
            invokes_[i].due += std::max(invokes_[i].period, 1e-6);
        }
        try {
            (*fn)();
        } catch (const std::exception& e) {
            ReportException(&owner->gameObject(), "Invoke", e.what());
        }
    }
    if (invokesDirty_) {
        invokesDirty_ = false;
        std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
    }
}

}  // namespace engine

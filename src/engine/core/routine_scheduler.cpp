/*
 * Drives each routine from Start to FreeSlot through a reusable slot. Start resumes the body at
 * once; when it awaits, Suspend files its ref in a timer heap or a list, and ResumeDue or
 * RunEndOfFrame later looks the ref up and calls Resume. Ending a routine leaves its queue entries
 * in place: an entry is checked against the slot's generation and wait kind when its turn comes,
 * and dropped if it no longer matches. A routine that is stopped or fails while its own code runs
 * is only marked, and Resume frees it once control comes back.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

RoutineScheduler::TaskSlot* RoutineScheduler::Slot(TaskRef ref) {
    if (ref.slot >= slots_.size()) return nullptr;
    TaskSlot& s = slots_[ref.slot];
    // The generation tells a reused slot from the one the ref was made for: when slot 3 is freed
    // its gen goes from 0 to 1, and a ref {3, 0} then finds nothing.
    return (s.live && s.gen == ref.gen) ? &s : nullptr;
}

const RoutineScheduler::TaskSlot* RoutineScheduler::Slot(TaskRef ref) const {
    if (ref.slot >= slots_.size()) return nullptr;
    const TaskSlot& s = slots_[ref.slot];
    return (s.live && s.gen == ref.gen) ? &s : nullptr;
}

bool RoutineScheduler::Running(TaskRef ref) const {
    const TaskSlot* s = Slot(ref);
    return s && !s->stop && !s->done;
}

const std::string* RoutineScheduler::Name(TaskRef ref) const {
    const TaskSlot* s = Slot(ref);
    return s ? &s->name : nullptr;
}

TaskRef RoutineScheduler::Start(Component* owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner->IsDestroying() || !owner->gameObject().activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     owner->gameObject().name() + "' is inactive!");
        // Release took the frame away from the Routine argument, so its destructor no longer
        // cleans up on this path.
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
    ++live_;
    ++started_;
    TaskRef ref{index, s.gen};
    h.promise().task = ref;
    // Drop references to ended routines before keeping this one.
    auto& mine = owner->routines_;
    if (mine.size() >= 8) std::erase_if(mine, [&](const TaskRef& r) { return Slot(r) == nullptr; });
    mine.push_back(ref);
    // The ref is in the owner's list before the body runs, so a StopOwned called from inside the
    // body reaches this routine too. The body may also end here, which leaves the returned ref
    // already stale.
    Resume(ref);
    return ref;
}

void RoutineScheduler::Resume(TaskRef ref) {
    TaskSlot* s = Slot(ref);
    if (!s || s->stop || s->done) return;
    s->wait = WaitKind::None;
    s->executing = true;
    // This is the innermost suspended coroutine. While a child waits, the root is itself suspended
    // on that child and must not be resumed directly.
    std::coroutine_handle<> leaf = s->leaf;
    // A throwing body lands in the promise's unhandled_exception, which calls Fail.
    leaf.resume();
    // The slot deque may have grown during the resume; re-read it.
    TaskSlot& after = slots_[ref.slot];
    after.executing = false;
    if (after.root.done()) after.done = true;
    if (after.stop || after.done) FreeSlot(ref.slot);
}

void RoutineScheduler::Suspend(Routine::Handle h, WaitKind kind, double seconds,
                               std::function<bool()>* pred) {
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
            realTimers_.push_back({clock_.Seconds() + seconds, ++timerSeq_, ref});
            std::push_heap(realTimers_.begin(), realTimers_.end(), TimerLater);
            break;
        case WaitKind::Until:
            // The predicate stays inside the WaitUntil object in the suspended coroutine's frame,
            // so this pointer is good only while that wait lasts.
            s->pred = pred;
            untils_.push_back(ref);
            break;
        case WaitKind::None:
            break;
    }
}

bool RoutineScheduler::TimerLater(const TimerEntry& a, const TimerEntry& b) {
    // The standard heap functions keep the greatest element in front, so ordering by "later" puts
    // the earliest due time there. Equal times fall back to the sequence number: of two timers due
    // at 2.0 with seq 5 and 7, the one with 5 resumes first.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void RoutineScheduler::Fail(TaskRef ref) {
    TaskSlot* s = Slot(ref);
    if (!s) return;
    // The call comes from inside the failing coroutine's catch, so its frame has to outlive this
    // function and the slot is not freed here.
    s->stop = true;
    detail::ReportCaughtException(s->owner, "routine '" + s->name + "'");
}

void RoutineScheduler::Stop(TaskRef ref) {
    TaskSlot* s = Slot(ref);
    if (!s || s->stop) return;
    s->stop = true;
    // A running routine is freed by Resume once it next suspends.
    if (!s->executing) FreeSlot(ref.slot);
}

void RoutineScheduler::FreeSlot(uint32_t index) {
    TaskSlot& s = slots_[index];
    if (!s.live) return;
    s.live = false;
    // From here on old refs miss the slot, so a Stop on this routine from the frame's destructors
    // does nothing.
    ++s.gen;
    --live_;
    Routine::Handle root = std::exchange(s.root, {});
    s.leaf = {};
    s.pred = nullptr;
    s.owner = nullptr;
    freeSlots_.push_back(index);
    // Destroying the frame runs local destructors, which may start or stop other routines.
    if (root) root.destroy();
}

void RoutineScheduler::StopOwned(Component* owner) {
    if (owner->routines_.empty()) return;
    // The list is moved out first because Stop can run destructors that start routines on this
    // owner, and those would change the vector during the loop.
    auto refs = std::move(owner->routines_);
    owner->routines_.clear();
    for (const TaskRef& r : refs) Stop(r);
}

void RoutineScheduler::Clear() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) FreeSlot(i);
}

// Waits are given in float seconds: one of a whole number of frames must not slip a frame through
// float rounding of its length.
constexpr double kTimerSlack = 1e-5;

void RoutineScheduler::ResumeDue() {
    // Game-time timers, real-time timers, then next-frame waits, then predicates.
    while (!gameTimers_.empty() && gameTimers_.front().due <= time_.time + kTimerSlack) {
        std::pop_heap(gameTimers_.begin(), gameTimers_.end(), TimerLater);
        TaskRef ref = gameTimers_.back().ref;
        gameTimers_.pop_back();
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::GameTime) Resume(ref);
    }
    // One reading serves the whole loop, so the cutoff does not move on while routines run.
    const double real = clock_.Seconds();
    while (!realTimers_.empty() && realTimers_.front().due <= real + kTimerSlack) {
        std::pop_heap(realTimers_.begin(), realTimers_.end(), TimerLater);
        TaskRef ref = realTimers_.back().ref;
        realTimers_.pop_back();
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::RealTime) Resume(ref);
    }
    // A resumed routine that waits for the next frame again is added to nextFrame_, leaving the
    // list being walked untouched.
    std::swap(nextFrame_, nextFrameRun_);
    for (const TaskRef& ref : nextFrameRun_) {
        TaskSlot* s = Slot(ref);
        // A routine resumed by a timer earlier in this pass may already be in this list. If it
        // began waiting in frame 10, 10 < 10 fails and it is put back; in frame 11 it resumes.
        if (s && s->wait == WaitKind::NextFrame && s->waitFrame < time_.frameCount)
            Resume(ref);
        else if (s && s->wait == WaitKind::NextFrame)
            nextFrame_.push_back(ref);
    }
    nextFrameRun_.clear();
    // Waits added during the loop land past n and are left for a later pass. Finished entries are
    // blanked instead of erased, so the indices hold until the single erase at the end; indexing
    // also survives a reallocation by push_back.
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
        const bool ok = Guard(
            s->owner,
            [this, ref] {
                const std::string* name = Name(ref);
                return "WaitUntil of routine '" + (name ? *name : std::string()) + "'";
            },
            [&] { ready = (*s->pred)(); });
        if (!ok) {
            // A predicate that throws ends its routine, like a throwing body.
            untils_[i] = TaskRef{};
            any = true;
            Stop(ref);
        } else if (ready) {
            untils_[i] = TaskRef{};
            any = true;
            Resume(ref);
        }
    }
    if (any) std::erase(untils_, TaskRef{});
}

void RoutineScheduler::RunEndOfFrame() {
    // A routine that waits for the end of frame again when resumed goes into the other list, so it
    // runs in the next call and cannot keep this loop going.
    std::swap(endOfFrame_, endOfFrameRun_);
    for (const TaskRef& ref : endOfFrameRun_) {
        TaskSlot* s = Slot(ref);
        if (s && s->wait == WaitKind::EndOfFrame) Resume(ref);
    }
    endOfFrameRun_.clear();
}

}  // namespace engine

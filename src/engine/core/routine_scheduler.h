#pragma once
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Clock;
class Component;
struct TimeState;

// Runs the world's routines: slots with generations, so stale references are skipped without
// lookups, and wait structures (timer heaps, frame lists) that never allocate once warmed up.
class RoutineScheduler {
  public:
    RoutineScheduler(const TimeState& time, const Clock& clock) : time_(time), clock_(clock) {
        // Room made up front: the first routine to wait in a frame list (two of each trade places
        // every frame) or to end and free its slot costs no allocation in a running frame.
        for (auto* list : {&nextFrame_, &nextFrameRun_, &endOfFrame_, &endOfFrameRun_})
            list->reserve(kListRoom);
        freeSlots_.reserve(kListRoom);
    }
    ~RoutineScheduler() { Clear(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; an empty ref when the owner cannot run it.
    TaskRef Start(Component* owner, std::string name, Routine routine);
    void Stop(TaskRef ref);
    // Every routine the component started (its destroy or deactivation).
    void StopOwned(Component* owner);
    bool Running(TaskRef ref) const;
    const std::string* Name(TaskRef ref) const;
    // Called by the awaitables when a routine suspends.
    void Suspend(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()>* pred);
    // The routine's body threw (called from inside the catch): logs it and ends the routine.
    void Fail(TaskRef ref);

    size_t Count() const { return live_; }
    uint64_t Started() const { return started_; }

    // Frame passes: timers, next-frame waits and predicates; end-of-frame waits.
    void ResumeDue();
    void RunEndOfFrame();
    // Ends every routine (the world going away).
    void Clear();

  private:
    struct TaskSlot {
        uint32_t gen = 0;
        bool live = false;
        bool executing = false;
        bool stop = false;
        bool done = false;
        WaitKind wait = WaitKind::None;
        int waitFrame = 0;
        Component* owner = nullptr;
        std::string name;
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        std::function<bool()>* pred = nullptr;
    };
    struct TimerEntry {
        double due;
        uint64_t seq;
        TaskRef ref;
    };

    TaskSlot* Slot(TaskRef ref);
    const TaskSlot* Slot(TaskRef ref) const;
    void Resume(TaskRef ref);
    void FreeSlot(uint32_t index);
    static bool TimerLater(const TimerEntry& a, const TimerEntry& b);

    static constexpr size_t kListRoom = 32;

    const TimeState& time_;
    const Clock& clock_;
    std::deque<TaskSlot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t live_ = 0;
    uint64_t started_ = 0;
    std::vector<TaskRef> nextFrame_, nextFrameRun_;
    std::vector<TaskRef> endOfFrame_, endOfFrameRun_;
    std::vector<TaskRef> untils_;
    std::vector<TimerEntry> gameTimers_, realTimers_;
    uint64_t timerSeq_ = 0;
};

}  // namespace engine

/*
 * Ties coroutine frames to the current world's scheduler. An awaited child takes over its parent's
 * task and remembers the parent; when it finishes, control passes straight back to that parent
 * unless the task was stopped or failed meanwhile.
 */
#include "engine/core/routine.h"

#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (World::HasCurrent() && !World::Current().routines().Running(p.task))
            return std::noop_coroutine();  // the task failed or was stopped: do not resume parents
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (World::HasCurrent()) World::Current().routines().Fail(task);
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    // With the parent's task copied in, a wait made inside the child suspends the slot the whole
    // chain shares.
    h_.promise().task = parent.promise().task;
    h_.promise().continuation = parent;
    return h_;
}

bool Coroutine::IsRunning() const {
    return World::HasCurrent() && World::Current().routines().Running(ref_);
}

namespace detail {
void SuspendTask(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()>* pred) {
    World::Current().routines().Suspend(h, kind, seconds, pred);
}
}  // namespace detail

}  // namespace engine

/*
 * Keeps one flat list of delayed calls and runs those whose due time has been reached by game
 * time. Cancelling a call, or starting a one-shot, only marks its entry; RunDue erases the marked
 * ones after its loop, so indices hold while callbacks add or cancel calls.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/time.h"

namespace engine {

void InvokeScheduler::Add(Component* owner, std::string name, std::function<void()> fn,
                          double delay, double period) {
    if (owner->IsDestroying()) return;
    entries_.push_back({owner, std::move(name),
                        std::make_shared<std::function<void()>>(std::move(fn)),
                        time_.time + std::max(0.0, delay), period});
}

void InvokeScheduler::Cancel(const Component* owner, const std::string_view* name) {
    for (auto& e : entries_) {
        if (e.owner == owner && !e.cancelled && (!name || e.name == *name)) {
            e.cancelled = true;
            dirty_ = true;
        }
    }
}

bool InvokeScheduler::Has(const Component* owner, const std::string_view* name) const {
    for (const auto& e : entries_)
        if (e.owner == owner && !e.cancelled && (!name || e.name == *name)) return true;
    return false;
}

void InvokeScheduler::RunDue() {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || e.due > time_.time) continue;
        auto fn = e.fn;
        Component* owner = e.owner;
        // Marked before the call, so a one-shot that throws is not run again and Has no longer
        // reports it from inside its own callback.
        if (e.period < 0) {
            e.cancelled = true;
            dirty_ = true;
        } else {
            // Counts from the old due time, not from now: a call due at 1.0 with period 0.5 that
            // runs at 1.2 is next due at 1.5. The floor keeps a zero period moving forward.
            e.due += std::max(e.period, 1e-6);
        }
        // Index, not reference, in the label: the call may add entries and move the list.
        Guard(
            owner, [this, i] { return "delayed call '" + entries_[i].name + "'"; },
            [&fn] { (*fn)(); });
    }
    if (dirty_) {
        dirty_ = false;
        std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    }
}

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct TimeState;

// Delayed and repeating calls by name, on game time, owned by a component.
class InvokeScheduler {
  public:
    explicit InvokeScheduler(const TimeState& time) : time_(time) {}

    // period < 0: once.
    void Add(Component* owner, std::string name, std::function<void()> fn, double delay,
             double period);
    // The owner's calls of that name, or all of them when name is null.
    void Cancel(const Component* owner, const std::string_view* name);
    bool Has(const Component* owner, const std::string_view* name) const;
    // Calls what is due; calls added meanwhile wait for the next pass.
    void RunDue();

  private:
    struct Entry {
        Component* owner;
        std::string name;
        std::shared_ptr<std::function<void()>> fn;  // held by a pass while the list may grow
        double due;
        double period;
        bool cancelled = false;
    };

    const TimeState& time_;
    std::vector<Entry> entries_;
    bool dirty_ = false;
};

}  // namespace engine

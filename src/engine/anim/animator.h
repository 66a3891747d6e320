#pragma once
#include <string_view>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

// An animation controller's parameters as the game drives them: bool parameters and named triggers
// (by name or by the id StringToHash gives), root motion on or off. The state machine and the
// drawing are the front end's; the model keeps every value. A trigger stays set until it is reset
// or consumed. Parameters set while the component is disabled are kept but raise nothing.
class Animator : public Component {
  public:
    bool applyRootMotion = false;
    // Raised with the trigger id whenever a trigger is set on an enabled animator.
    Event<int> triggerSet;

    static int StringToHash(std::string_view name);

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int id) const;
    // Clears the trigger and tells whether it was set: how a state transition takes it.
    bool ConsumeTrigger(int id);
    // How many times the trigger was set since the animator was made.
    int TriggerCount(std::string_view name) const;

  private:
    std::unordered_map<int, bool> bools_;
    std::unordered_map<int, bool> triggers_;
    std::unordered_map<int, int> triggerCounts_;
};

}  // namespace engine

#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/event.h"

namespace engine {

// A widget's event (onClick, onValueChanged, ...): the core event with the listener vocabulary that
// screens use. Listeners bound to a destroyed component are dropped, as with every Event.
template <class... Args>
class UIEvent : public Event<Args...> {
    using Base = Event<Args...>;

  public:
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(C* owner, M method) { Base::Add(owner, method); }
    void AddListener(void (*fn)(Args...)) { Base::Add(fn); }
    // A closure; keep the token to remove it. `owner` ends it with the owner's life.
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_pointer_v<std::decay_t<F>>) Subscription
        AddListener(F&& fn, const Object* owner = nullptr) {
        return Base::Add(std::function<void(Args...)>(std::forward<F>(fn)), owner);
    }

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    bool RemoveListener(C* owner, M method) { return Base::Remove(owner, method); }
    bool RemoveListener(void (*fn)(Args...)) { return Base::Remove(fn); }
    bool RemoveListener(Subscription s) { return Base::Remove(s); }
    void RemoveAllListeners() { Base::RemoveAll(); }
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

namespace detail {
// Logs the exception being handled: "Exception in <what> of '<object>': <message>". Called only
// from inside a catch block; never throws.
[[gnu::cold, gnu::noinline]] void ReportCaughtException(const Object* owner,
                                                        std::string_view what) noexcept;
}  // namespace detail

// Runs a callback that game code supplied (a lifecycle method, a routine step, a delayed call, an
// event handler, ...). Whatever it throws, standard or not, is logged with the owner's name
// (a GameObject, or a Component's object; none when null) and goes no further, so the frame goes
// on. Inline with one catch-all: the normal path costs a direct call, the report is out of line.
// `what` names the callback: a string, or a callable giving one, so that a label built from names
// is only built when something was thrown. Returns false when the callback threw.
template <class Label, class Fn>
inline bool Guard(const Object* owner, Label&& what, Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        if constexpr (std::is_invocable_v<Label>) {
            try {
                const std::string label = what();
                detail::ReportCaughtException(owner, label);
            } catch (...) {
                detail::ReportCaughtException(owner, "callback");
            }
        } else {
            detail::ReportCaughtException(owner, what);
        }
        return false;
    }
}

}  // namespace engine

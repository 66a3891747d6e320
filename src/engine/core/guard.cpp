/*
 * Turns the exception being handled into one error line in the log, naming the callback and, when
 * the owner leads to one, its game object.
 */
#include "engine/core/guard.h"

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const GameObject* ObjectOf(const Object* owner) {
    if (owner == nullptr) return nullptr;
    if (const auto* go = dynamic_cast<const GameObject*>(owner)) return go;
    if (const auto* c = dynamic_cast<const Component*>(owner)) return &c->gameObject();
    return nullptr;
}

}  // namespace

void detail::ReportCaughtException(const Object* owner, std::string_view what) noexcept {
    try {
        std::string message;
        try {
            // Rethrows the exception in flight so that the handlers below can sort it by type;
            // with none in flight this would call std::terminate.
            throw;
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            message = "unknown exception";
        }
        // An owner that leads to no object just leaves out the " of '...'" part.
        std::string line = "Exception in " + std::string(what);
        if (const GameObject* go = ObjectOf(owner)) line += " of '" + go->name() + "'";
        line += ": " + message;
        Log::Error(line);
    } catch (...) {
        // Out of memory while reporting: dropping the line is all that is left.
    }
}

}  // namespace engine

/*
 * Reaches the Transform through gameObject, which must not be null.
 */
#include "engine/physics/collision.h"

#include "engine/core/game_object.h"

namespace engine {

Transform& Collision::transform() const {
    return gameObject->transform();
}

}  // namespace engine

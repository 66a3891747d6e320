#pragma once
#include <glm/glm.hpp>
#include <string>

namespace engine {

class GameObject;

// A full-screen canvas at `sortingOrder` whose group starts shown and blocking, with one stretched
// "Cover" image of `coverColor` under it that takes every touch: the root of fades and overlays.
GameObject* CreateCoverCanvas(std::string name, int sortingOrder, glm::vec4 coverColor);

}  // namespace engine

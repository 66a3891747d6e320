#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas: the base of Image, RawImage and Text. A graphic that is a raycast
// target takes pointer hits inside its rectangle while it is active and enabled.
class Graphic : public Component {
  public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    void Awake() override;

    RectTransform& rectTransform();
    // The nearest enabled canvas above (or on) the object, or null.
    Canvas* canvas() const;
    // Colour alpha times the alpha of the canvas groups above: what the front end draws with.
    float EffectiveAlpha() const;
};

}  // namespace engine

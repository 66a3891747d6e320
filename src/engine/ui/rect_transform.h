#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

// An axis-aligned rectangle: position of the lower-left corner and size, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    // Edges inclusive at the lower-left, exclusive at the upper-right, so that neighbouring
    // rectangles never both claim a point.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

// Layout of a UI element inside its parent's rectangle. Anchors are fractions of the parent
// rectangle; the pivot is a fraction of this one; anchoredPosition moves the pivot away from the
// anchor reference point; sizeDelta is the size beyond the anchors' span. Screen coordinates are
// pixels with the origin at the lower left. A root canvas spans the screen. Of the Transform only
// the local scale (x, y) takes part: it scales the element about its pivot, children included.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Lower-left and upper-right corners relative to the anchor corners.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors spanning the whole parent with zero offsets.
    void Stretch();

    // The element's rectangle in its own space (origin at the pivot).
    Rect rect() const;
    // The element's rectangle in screen pixels.
    Rect worldRect() const;
    // Screen position of the pivot and the accumulated scale, as the front end draws them.
    void WorldFrame(glm::vec2& pivotOut, glm::vec2& scaleOut) const;

    // Moves the element under `parent` (null: the scene root) so that its screen rectangle stays
    // where it was: the anchors and pivot are kept, the position, size and scale are adjusted.
    void SetParentKeepingWorldRect(Transform* parent);

    // The rectangle of an object: its own RectTransform, else null.
    static RectTransform* Of(GameObject& go);
    // Finds or adds the object's RectTransform.
    static RectTransform& Require(GameObject& go);

  private:
    glm::vec2 ParentSize() const;
};

}  // namespace engine

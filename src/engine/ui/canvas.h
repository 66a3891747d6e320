#pragma once
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Graphic;

// Root of a UI tree drawn over the 3D view. Sorting canvases (root canvases, and nested ones with
// overrideSorting) are drawn and hit in sortingOrder (higher on top; equal orders by hierarchy
// order, later on top); any other nested canvas belongs to the sorting canvas above it. A root
// canvas spans the screen. The first active canvas is found with FindObjectOfType<Canvas>().
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    void Awake() override;

    // No enabled canvas above it in the hierarchy.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Drawn in its own place in the canvas order.
    bool isSortingCanvas() const { return overrideSorting || isRootCanvas(); }

    // Active and enabled sorting canvases in drawing order, bottom first.
    static std::vector<Canvas*> SortingCanvasesInOrder();
    // The sorting canvas that draws an object: the nearest one on or above it, or null.
    static Canvas* SortingCanvasOf(const GameObject& go);
    // Graphics this sorting canvas draws (active and enabled), in drawing order: hierarchy order,
    // later on top.
    std::vector<Graphic*> GraphicsInOrder();
};

}  // namespace engine

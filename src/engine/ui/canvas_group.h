#pragma once
#include "engine/core/component.h"

namespace engine {

class GameObject;

// Group switches for an object and its children: alpha multiplies down the tree, and a false
// interactable or blocksRaycasts on any enabled group above an element applies to it.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace engine

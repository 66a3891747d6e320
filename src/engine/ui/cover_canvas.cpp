/*
 * Builds a root canvas with a group and a stretched image below it, and returns the root for the
 * caller to keep.
 */
#include "engine/ui/cover_canvas.h"

#include "engine/ui/ui.h"

namespace engine {

GameObject* CreateCoverCanvas(std::string name, int sortingOrder, glm::vec4 coverColor) {
    GameObject* root = GameObject::Create(std::move(name));
    root->AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = sortingOrder; });
    RectTransform::Require(*root).Stretch();
    root->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 1.0f;
        g.interactable = true;
        // RaycastAll skips graphics whose group has this off, so clearing it on the root lets
        // touches through although the cover stays a raycast target.
        g.blocksRaycasts = true;
    });
    GameObject* cover = GameObject::Create("Cover");
    cover->transform().SetParent(&root->transform(), false);
    RectTransform::Require(*cover).Stretch();
    cover->AddComponent<Image>([&](Image& i) {
        i.color = coverColor;
        i.raycastTarget = true;
    });
    return root;
}

}  // namespace engine

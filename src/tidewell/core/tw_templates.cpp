#include "tidewell/core/tw_templates.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "tidewell/core/tidewell.h"

namespace ZelvikGames::Tidewell {

using namespace engine;

namespace {

GameObject* BuildLoader() {
    GameObject* root = GameObject::Create("Loader");
    root->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = kLoaderSortingOrder; });
    RectTransform::Require(*root).Stretch();
    root->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 1.0f;
        g.interactable = true;
        g.blocksRaycasts = true;
    });
    GameObject* cover = GameObject::Create("Cover");
    cover->transform().SetParent(&root->transform(), false);
    RectTransform::Require(*cover).Stretch();
    cover->AddComponent<Image>([](Image& i) {
        i.color = {0.0f, 0.0f, 0.0f, 0.6f};
        i.raycastTarget = true;
    });
    return root;
}

}  // namespace

void RegisterTidewellTemplates() {
    const std::string base(::Tidewell::kLoaderTemplate);
    Resources::RegisterTemplate(base + " (Landscape)", BuildLoader);
    Resources::RegisterTemplate(base + " (Portrait)", BuildLoader);
}

}  // namespace ZelvikGames::Tidewell

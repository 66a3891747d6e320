/*
 * Builds the loader overlay and the ad-break countdown as object trees and registers the builders
 * as resource templates, next to the spotlight's own. Registering only hands over the functions.
 */
#include "tidewell/core/tw_templates.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "tidewell/core/tidewell.h"
#include "tidewell/modules/ad_break/tw_ad_break.h"
#include "tidewell/modules/zelvik_ads/tw_spotlight_ad.h"

namespace ZelvikGames::Tidewell {

using namespace engine;

namespace {

GameObject* BuildLoader() {
    return CreateCoverCanvas("Loader", kLoaderSortingOrder, {0.0f, 0.0f, 0.0f, 0.6f});
}

// A top canvas over the game's interface with the countdown panel and its text; the panel starts
// hidden (the component hides it on creation).
GameObject* BuildAdBreak() {
    GameObject* root = GameObject::Create("AdBreak");
    root->AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = kAdBreakSortingOrder; });
    RectTransform::Require(*root).Stretch();
    GameObject* panel = GameObject::Create("AdBreakPanel");
    panel->transform().SetParent(&root->transform(), false);
    RectTransform::Require(*panel).Stretch();
    panel->AddComponent<Image>([](Image& i) {
        i.color = {0.0f, 0.0f, 0.0f, 0.5f};
        // Neither the dimmed panel nor its text takes touches, so the game below stays playable
        // during the countdown.
        i.raycastTarget = false;
    });
    GameObject* label = GameObject::Create("AdBreakText");
    label->transform().SetParent(&panel->transform(), false);
    RectTransform::Require(*label).Stretch();
    Text* text = label->AddComponent<Text>([](Text& t) {
        t.fontSize = 48;
        t.alignment = Text::Alignment::Center;
        t.raycastTarget = false;
    });
    // The component's Awake hides the panel and warns about a missing reference, so both
    // references are handed over in the initializer.
    root->AddComponent<TW_AdBreak>([panel, text](TW_AdBreak& b) {
        b.adBreakPanel = panel;
        b.adBreakText = text;
    });
    return root;
}

}  // namespace

void RegisterTidewellTemplates() {
    Resources::RegisterTemplate(std::string(::Tidewell::kAdBreakTemplate), BuildAdBreak);
    const std::string base(::Tidewell::kLoaderTemplate);
    // The orientation suffix is part of the template name, and one builder serves both because its
    // canvas has no layout that depends on orientation.
    Resources::RegisterTemplate(base + " (Landscape)", BuildLoader);
    Resources::RegisterTemplate(base + " (Portrait)", BuildLoader);
    RegisterSpotlightTemplates();
}

}  // namespace ZelvikGames::Tidewell

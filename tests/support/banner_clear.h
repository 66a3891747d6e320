#pragma once
// Which shown buttons and texts of the scene meet the banner, on a 1920x1080 screen.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace test_support {

// The banner's rectangle as the stand-in places it: 320 x 50 dp, centred, at the top or bottom.
inline engine::Rect BannerRect(bool top) {
    const float dpi = engine::Screen::dpi();
    const float w = 320.0f * dpi / 160.0f, h = 50.0f * dpi / 160.0f;
    return {(1920 - w) / 2, top ? 1080 - h : 0.0f, w, h};
}

// The names of the active buttons and non-empty texts whose rectangles meet the banner's.
inline std::vector<std::string> OverTheBanner(bool top) {
    const engine::Rect banner = BannerRect(top);
    const auto meets = [&](engine::GameObject& go) {
        const engine::Rect r = engine::RectTransform::Of(go)->worldRect();
        return r.x + r.width > banner.x && r.x < banner.x + banner.width &&
               r.y + r.height > banner.y && r.y < banner.y + banner.height;
    };
    std::vector<std::string> over;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->gameObject().activeInHierarchy() && meets(b->gameObject()))
            over.push_back(b->gameObject().name());
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
        if (t->gameObject().activeInHierarchy() && !t->text.empty() && meets(t->gameObject()))
            over.push_back(t->gameObject().name() + ": " + t->text);
    return over;
}

}  // namespace test_support

#pragma once
#include <string>

#include "engine/ui/ui.h"
#include "test_world.h"

namespace test_support {

// A child of parent whose rectangle (relative to the parent's lower-left corner) is r.
inline engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name,
                                    engine::Rect r) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    auto& rt = engine::RectTransform::Require(*go);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return go;
}

}  // namespace test_support

// A world with a 1920x1080 screen and helpers to build canvases and widgets placed by their
// screen rectangle.
class UiTest : public WorldTest {
  protected:
    UiTest() { engine::Screen::SetResolution(1920, 1080); }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Canvas>([&](engine::Canvas& c) { c.sortingOrder = sortingOrder; });
        return go;
    }

    engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name,
                                 engine::Rect r) {
        return test_support::MakeRect(parent, name, r);
    }

    // An image that catches pointers, with widget W on the same object.
    template <class W>
    W* MakeWidget(engine::GameObject* parent, const std::string& name, engine::Rect r) {
        engine::GameObject* go = MakeRect(parent, name, r);
        go->AddComponent<engine::Image>();
        return go->AddComponent<W>();
    }

    engine::EventSystem& events() { return engine::EventSystem::current(); }
    void Click(glm::vec2 p) {
        events().Click(p);
        RunFrames(1);
    }
};

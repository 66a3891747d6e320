/*
 * Label and Panel both work in the same three steps: Make creates the object under its parent,
 * Rect places it, and one drawing component is added with its values. Positions and sizes are in
 * the parent's units, with y growing upwards.
 */
#pragma once
// Small builders the scene files share: objects under a parent, rectangles, labels and panels.
#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace app::parts {

// Without a parent the object stays at the root of the scene.
inline engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

// Anchored at one point of the parent, placed by `pivot` (the anchor itself by default).
inline engine::RectTransform& Rect(engine::GameObject* go, glm::vec2 anchor, glm::vec2 pos,
                                   glm::vec2 size, glm::vec2 pivot) {
    auto& rt = engine::RectTransform::Require(*go);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}
// Uses the anchor as pivot too, so a corner anchor keeps the rectangle inside that corner: anchor
// {1, 0} with pos {-20, 20} leaves 20 free to the right and below.
inline engine::RectTransform& Rect(engine::GameObject* go, glm::vec2 anchor, glm::vec2 pos,
                                   glm::vec2 size) {
    return Rect(go, anchor, pos, size, anchor);
}

// A text that takes no touches.
inline engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size, const std::string& text, int fontSize,
                           engine::Text::Alignment align = engine::Text::Alignment::Center,
                           glm::vec4 color = glm::vec4(1.0f)) {
    engine::GameObject* go = Make(name, parent);
    Rect(go, anchor, pos, size);
    return go->AddComponent<engine::Text>([&](engine::Text& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = align;
        t.color = color;
        t.raycastTarget = false;
    });
}

// Unlike Label it leaves raycastTarget at the Image's default, so a caller whose panel must let
// touches through has to clear it.
inline engine::GameObject* Panel(const std::string& name, engine::Transform* parent,
                                 glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
    engine::GameObject* go = Make(name, parent);
    Rect(go, anchor, pos, size);
    go->AddComponent<engine::Image>([&](engine::Image& i) { i.color = color; });
    return go;
}

}  // namespace app::parts

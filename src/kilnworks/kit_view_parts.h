#pragma once
// Builders the kit's view templates share: a child rectangle under a parent, and a label.
#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ZelvikGames::Kilnworks::view_parts {

// Puts `go` under `parent`, centred on the parent's middle at `pos`, `size` large.
inline engine::RectTransform& Child(engine::GameObject* go, engine::GameObject* parent,
                                    glm::vec2 pos = {0, 0}, glm::vec2 size = {100, 100}) {
    go->transform().SetParent(&parent->transform(), false);
    engine::RectTransform& rt = engine::RectTransform::Require(*go);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// A text that takes no touches.
inline engine::Text* Label(engine::GameObject* parent, const std::string& name,
                           const std::string& text, int size, glm::vec2 pos, glm::vec2 extent,
                           glm::vec4 color,
                           engine::Text::Alignment alignment = engine::Text::Alignment::Center) {
    engine::GameObject* go = engine::GameObject::Create(name);
    Child(go, parent, pos, extent);
    return go->AddComponent<engine::Text>([&](engine::Text& t) {
        t.text = text;
        t.fontSize = size;
        t.alignment = alignment;
        t.color = color;
        t.raycastTarget = false;
    });
}

}  // namespace ZelvikGames::Kilnworks::view_parts

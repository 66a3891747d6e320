#pragma once
// Pieces the front end's own panels (dialogs, forms, test ads) are built from.
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/ui.h"

namespace engine::render {

// Puts `go` under `parent` and gives it a rect.
inline RectTransform& PanelChild(GameObject* go, GameObject* parent) {
    go->transform().SetParent(&parent->transform(), false);
    return RectTransform::Require(*go);
}

// A centred text that takes no pointer, at `pos` within `parent`.
inline Text* PanelLabel(GameObject* parent, const std::string& text, int size, glm::vec2 pos,
                        glm::vec2 extent, glm::vec4 color) {
    auto* go = GameObject::Create("Label");
    RectTransform& rt = PanelChild(go, parent);
    rt.anchoredPosition = pos;
    rt.sizeDelta = extent;
    return go->AddComponent<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = size;
        t.alignment = Text::Alignment::Center;
        t.color = color;
        t.raycastTarget = false;
    });
}

}  // namespace engine::render

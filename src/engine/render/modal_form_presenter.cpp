/*
 * Keeps one modal panel in step with the front entry of the open forms. OnFrameEnd compares that
 * form's id with the drawn one and, when they differ, tears the panel down and builds a new one. A
 * button press goes to ModalForms alone; the panel changes at a later OnFrameEnd, once another
 * form or none is in front.
 */
#include "engine/render/modal_form_presenter.h"

#include <algorithm>
#include <string>

#include "engine/native/modal_forms.h"
#include "engine/render/panel_parts.h"
#include "engine/ui/canvas_layers.h"
#include "engine/ui/ui.h"

namespace engine::render {
namespace {

// Just above the native dialogs' panel.
constexpr int kSortingOrder = canvas_layer::NativeDialogs + 10;

Text* Label(GameObject* parent, const std::string& text, int size, glm::vec2 pos,
            glm::vec2 extent) {
    return PanelLabel(parent, text, size, pos, extent, {0.13f, 0.13f, 0.13f, 1.0f});
}

}  // namespace

void ModalFormPresenter::OnFrameEnd() {
    const auto& forms = ModalForms::current().open();
    const int id = forms.empty() ? 0 : forms.front().id;
    // Id 0 means no form. The check of panel_ rebuilds a panel whose object was destroyed from
    // elsewhere while its form is still open.
    if (id == shownId_ && (id == 0 || panel_)) return;
    Close();
    if (id != 0) Show();
}

void ModalFormPresenter::Close() {
    if (GameObject* go = panel_.Get()) Destroy(go);
    panel_.Reset();
    shownId_ = 0;
}

// Reads the front form without a check, so it may be called only while one is open.
void ModalFormPresenter::Show() {
    const ModalForms::Form& form = ModalForms::current().open().front();
    auto* root = GameObject::Create("Modal Form");
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    RectTransform::Require(*root).Stretch();
    // A dimmed cover that takes every touch the panel does not: the form is modal.
    auto* cover = GameObject::Create("Cover");
    PanelChild(cover, root).Stretch();
    cover->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.55f}; });
    auto* panel = GameObject::Create("Panel");
    PanelChild(panel, root).sizeDelta = {1100, 520};
    panel->AddComponent<Image>([](Image& i) { i.color = {0.98f, 0.98f, 0.98f, 1.0f}; });
    Label(panel, form.title, 46, {0, 180}, {1040, 70});
    Label(panel, form.message, 30, {0, 60}, {1040, 160});

    const size_t count = form.buttons.size();
    // Buttons share 1000 units with 20 between them, up to 360 each: two get 360, four get 1000 /
    // 4 - 20 = 230.
    const float width = count == 0 ? 0.0f : std::min(360.0f, 1000.0f / count - 20);
    for (size_t i = 0; i < count; ++i) {
        auto* go = GameObject::Create("Button " + form.buttons[i].text);
        RectTransform& rt = PanelChild(go, panel);
        // Centres the row on the panel: two buttons of 360 land at -190 and 190.
        rt.anchoredPosition = {(static_cast<float>(i) - (count - 1) * 0.5f) * (width + 20), -160};
        rt.sizeDelta = {width, 100};
        go->AddComponent<Image>([](Image& img) { img.color = {0.25f, 0.32f, 0.71f, 1.0f}; });
        // By position: the press answers whichever form is oldest, which is the one drawn.
        go->AddComponent<Button>()->onClick.AddListener([i] { ModalForms::current().Press(i); });
        Text* caption = Label(go, form.buttons[i].text, 36, {0, 0}, {width, 100});
        caption->color = {1, 1, 1, 1};
    }
    panel_ = root;
    shownId_ = form.id;
}

}  // namespace engine::render

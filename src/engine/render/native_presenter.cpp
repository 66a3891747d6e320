/*
 * Draws the front native dialog or, if no dialog is open, the front share sheet, one panel at a
 * time. OnFrameEnd picks what should be visible, and Close and Show swap the panel when that
 * differs from what is drawn. Buttons only pass an answer to NativeServices; the panel follows at
 * a later OnFrameEnd, when the front entry has changed.
 */
#include "engine/render/native_presenter.h"

#include <string>

#include "engine/native/native_services.h"
#include "engine/render/panel_parts.h"
#include "engine/ui/canvas_layers.h"
#include "engine/ui/ui.h"

namespace engine::render {
namespace {

constexpr int kSortingOrder = canvas_layer::NativeDialogs;

Text* Label(GameObject* parent, const std::string& text, int size, glm::vec2 pos,
            glm::vec2 extent) {
    return PanelLabel(parent, text, size, pos, extent, {0.1f, 0.1f, 0.12f, 1.0f});
}

// Buttons share one row at a fixed height, so callers choose only x and width. Label's dark
// default is replaced with white to stand out on the blue.
void AddButton(GameObject* parent, const std::string& text, float x, float width,
               std::function<void()> onClick) {
    auto* go = GameObject::Create("Button " + text);
    RectTransform& rt = PanelChild(go, parent);
    rt.anchoredPosition = {x, -130};
    rt.sizeDelta = {width, 90};
    go->AddComponent<Image>([](Image& i) { i.color = {0.2f, 0.45f, 0.9f, 1.0f}; });
    go->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    Text* caption = Label(go, text, 36, {0, 0}, {width, 90});
    caption->color = {1, 1, 1, 1};
}

}  // namespace

void NativePresenter::OnFrameEnd() {
    NativeServices& native = NativeServices::current();
    // Here -1 means nothing to show, so 0 counts as a real id.
    int id = -1;
    bool share = false;
    // Dialogs go first: a share sheet waits until no dialog is open, and its panel gives way if
    // one opens meanwhile.
    if (!native.openDialogs().empty()) {
        id = native.openDialogs().front().id;
    } else if (!native.openShareSheets().empty()) {
        id = native.openShareSheets().front().id;
        share = true;
    }
    // The id alone is not enough, because a dialog and a share sheet could carry the same number;
    // the share flag tells them apart.
    if (id == shownId_ && share == shownShare_ && (id < 0 || panel_)) return;
    Close();
    if (id >= 0) Show(id, share);
}

void NativePresenter::Close() {
    if (GameObject* go = panel_.Get()) Destroy(go);
    panel_.Reset();
    shownId_ = -1;
}

// The id is only recorded; the content comes from the front entry. Callers must therefore pass the
// front entry's id, with share naming the list it came from.
void NativePresenter::Show(int id, bool share) {
    NativeServices& native = NativeServices::current();
    auto* root = GameObject::Create("Native Dialog");
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    RectTransform::Require(*root).Stretch();
    // A dimmed cover that takes every touch the panel does not.
    auto* cover = GameObject::Create("Cover");
    PanelChild(cover, root).Stretch();
    cover->AddComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.45f}; });
    auto* panel = GameObject::Create("Panel");
    PanelChild(panel, root).sizeDelta = {1000, 420};
    panel->AddComponent<Image>([](Image& i) { i.color = {0.96f, 0.96f, 0.97f, 1.0f}; });

    if (!share) {
        const AlertDialog& dialog = native.openDialogs().front().dialog;
        Label(panel, dialog.title(), 44, {0, 140}, {940, 70});
        Label(panel, dialog.message(), 30, {0, 40}, {940, 120});
        const auto buttons = dialog.buttons();
        // Up to 300 each, with 20 between: three buttons get 900 / 3 - 20 = 280.
        const float width = buttons.empty() ? 0.0f : std::min(300.0f, 900.0f / buttons.size() - 20);
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Spreads the row evenly around the middle: three buttons of 280 sit at -300, 0 and
            // 300.
            const float x = (static_cast<float>(i) - (buttons.size() - 1) * 0.5f) * (width + 20);
            // The handler keeps only the button's index, as the references taken here are not
            // meant to outlive this call.
            AddButton(panel, buttons[i].text, x, width,
                      [i] { NativeServices::current().AnswerDialog(static_cast<int>(i)); });
        }
    } else {
        const ShareSheet& sheet = native.openShareSheets().front().sheet;
        std::string text;
        // Texts come before urls, each followed by a space; a sheet with neither leaves the body
        // blank.
        for (const auto& t : sheet.texts()) text += t + " ";
        for (const auto& u : sheet.urls()) text += u + " ";
        Label(panel, "Share", 44, {0, 140}, {940, 70});
        Label(panel, text, 28, {0, 40}, {940, 120});
        // Placed 340 apart at 300 wide, which leaves a gap of 40 between the two buttons.
        AddButton(panel, "Cancel", -170, 300,
                  [] { NativeServices::current().AnswerShare(ShareResult::Cancelled); });
        AddButton(panel, "Share", 170, 300,
                  [] { NativeServices::current().AnswerShare(ShareResult::Done); });
    }
    panel_ = root;
    // Recorded last, together with the flag, for OnFrameEnd to compare in the next frame.
    shownId_ = id;
    shownShare_ = share;
}

}  // namespace engine::render

/*
 * Mirrors the ad surface into canvases at the end of each frame, rebuilding objects only when the
 * surface and the drawn state differ. The full-screen panel is tracked by the id of the last entry
 * in the surface's panel list, the boxes by a kept copy of their list. Control goes one way: the
 * close button only tells the surface, and the next OnFrameEnd that finds another id on top
 * replaces or removes the panel. When the upper of two ads closes, the one below is therefore
 * drawn afresh.
 */
#include "engine/render/ad_presenter.h"

#include <cmath>
#include <string>

#include "engine/render/panel_parts.h"
#include "engine/ui/canvas_layers.h"
#include "engine/ui/ui.h"

namespace engine::render {
namespace {

constexpr int kPanelOrder = canvas_layer::FullScreenAds;
constexpr int kBoxOrder = canvas_layer::AdBoxes;

Text* Label(GameObject* parent, const std::string& text, int size, glm::vec2 pos, glm::vec2 extent,
            glm::vec4 color = {1, 1, 1, 1}) {
    return PanelLabel(parent, text, size, pos, extent, color);
}

// Makes a parentless canvas that outlives scene loads, so nothing but the presenter's own Destroy
// calls in this code takes it down; the caller must keep a handle to it.
GameObject* RootCanvas(const char* name, int order) {
    auto* root = GameObject::Create(name);
    DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = order;
    RectTransform::Require(*root).Stretch();
    return root;
}

// Compares position by position with exact floats, so the same boxes in another order count as
// changed. A box field that affects the drawing has to be compared here too, or a change to it
// alone would not be redrawn.
bool SameBoxes(const std::vector<AdSurface::ShownBox>& a,
               const std::vector<AdSurface::ShownBox>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i], &y = b[i];
        if (x.id != y.id || x.box.format != y.box.format || x.box.unit != y.box.unit ||
            x.box.x != y.box.x || x.box.y != y.box.y || x.box.width != y.box.width ||
            x.box.height != y.box.height)
            return false;
    }
    return true;
}

}  // namespace

void AdPresenter::OnFrameEnd() {
    AdSurface& surface = AdSurface::current();
    // Id 0 stands for no ad, both here and in panelId_.
    const int top = surface.panels().empty() ? 0 : surface.panels().back().id;
    if (top != panelId_ || (top != 0 && !panel_)) {
        ClosePanel();
        if (top != 0) ShowPanel(surface.panels().back());
    }
    // A countdown label exists only while a rewarded panel is drawn. The block above has already
    // dropped it if the surface ran out of panels, so back() has an entry to return here.
    if (Text* countdown = countdown_.Get()) {
        const auto& shown = surface.panels().back();
        const double left = shown.panel.duration - surface.TopElapsed();
        // Rounding up shows 4.2 seconds left as 5 and reaches 0 only when the time is over; the
        // max keeps an ad that runs past its duration at 0.
        std::string text =
            shown.rewardGranted
                ? "Reward granted"
                : "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))) +
                      " s";
        // The label is touched only when the wording changes, about once a second instead of every
        // frame.
        if (text != countdownText_) {
            countdown->text = text;
            countdownText_ = std::move(text);
        }
    }
    if (!SameBoxes(surface.boxes(), drawnBoxes_) || (!drawnBoxes_.empty() && !boxRoot_))
        DrawBoxes(surface.boxes());
}

// Clearing countdownText_ matters: a new label starts blank, and a leftover equal text would keep
// OnFrameEnd from filling it.
void AdPresenter::ClosePanel() {
    if (GameObject* go = panel_.Get()) Destroy(go);
    panel_.Reset();
    countdown_.Reset();
    countdownText_.clear();
    panelId_ = 0;
}

void AdPresenter::ShowPanel(const AdSurface::ShownPanel& shown) {
    GameObject* root = RootCanvas("Ad Panel", kPanelOrder);
    // The cover takes every touch: the game underneath is not reachable while the ad is up.
    auto* cover = GameObject::Create("Cover");
    PanelChild(cover, root).Stretch();
    cover->AddComponent<Image>([](Image& i) { i.color = {0.06f, 0.07f, 0.1f, 0.97f}; });
    Label(root, "Test ad", 36, {0, 260}, {1200, 60}, {0.7f, 0.75f, 0.8f, 1});
    Label(root, shown.panel.format, 72, {0, 150}, {1400, 110});
    Label(root, shown.panel.network + "  -  " + shown.panel.unit, 34, {0, 40}, {1400, 60},
          {0.85f, 0.88f, 0.92f, 1});
    if (shown.panel.rewarded) {
        // Left blank here, because OnFrameEnd writes the first text later in the same call.
        countdown_ = Label(root, "", 40, {0, -80}, {1000, 70}, {1.0f, 0.85f, 0.3f, 1});
    }

    auto* close = GameObject::Create(AdSurface::kCloseButton);
    RectTransform& rt = PanelChild(close, root);
    // Anchor and pivot both sit at the top right corner, so the offset of -40, -40 leaves a 40
    // unit margin to the top and right edges.
    rt.anchorMin = rt.anchorMax = {1, 1};
    rt.pivot = {1, 1};
    rt.anchoredPosition = {-40, -40};
    rt.sizeDelta = {200, 90};
    close->AddComponent<Image>([](Image& i) { i.color = {0.85f, 0.25f, 0.25f, 1.0f}; });
    close->AddComponent<Button>()->onClick.AddListener([] { AdSurface::current().Close(); });
    Label(close, "Close", 36, {0, 0}, {200, 90});

    panel_ = root;
    panelId_ = shown.id;
}

void AdPresenter::DrawBoxes(const std::vector<AdSurface::ShownBox>& boxes) {
    if (GameObject* go = boxRoot_.Get()) Destroy(go);
    boxRoot_.Reset();
    // Stored before the empty check, so that an empty list is also remembered as drawn and does
    // not trigger a redraw each frame.
    drawnBoxes_ = boxes;
    if (boxes.empty()) return;
    GameObject* root = RootCanvas("Ad Boxes", kBoxOrder);
    for (const AdSurface::ShownBox& shown : boxes) {
        const AdSurface::Box& b = shown.box;
        auto* go = GameObject::Create("Ad Box " + b.format);
        RectTransform& rt = PanelChild(go, root);
        // With anchor and pivot at the bottom left, x and y place the box's bottom left corner.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {b.x, b.y};
        rt.sizeDelta = {b.width, b.height};
        go->AddComponent<Image>([](Image& i) {
            i.color = {0.93f, 0.93f, 0.88f, 1.0f};
            i.raycastTarget = false;
        });
        // Text takes 30% of the box height within 12 to 32: a height of 50 gives 15, while 250
        // would give 75 and is held at 32.
        const int size = static_cast<int>(std::clamp(b.height * 0.3f, 12.0f, 32.0f));
        Label(go, b.format + "  " + b.unit, size, {0, 0}, {b.width, b.height},
              {0.15f, 0.15f, 0.2f, 1});
    }
    boxRoot_ = root;
}

}  // namespace engine::render

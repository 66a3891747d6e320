#pragma once
// Layout helpers the scenes share: widgets anchored to a corner or an edge of their parent, rows
// and columns, a safe area that keeps clear of the banner, and groups that shrink to fit a narrow
// window. One description serves 1920x1080, 1280x720 and a narrow or portrait window.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace app::layout {

// Where a widget sits in its parent.
enum class Edge { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

glm::vec2 AnchorOf(Edge edge);

// At that corner or edge of the parent, `inset` in from it (toward the middle on both axes), its
// pivot on the same point, so the widget stays inside the parent however large that is.
engine::RectTransform& Anchor(engine::GameObject* go, Edge edge, glm::vec2 inset, glm::vec2 size);

// The children of `parent`, each keeping its size, side by side and centred in it, `gap` apart;
// `alignY` is where they sit on the vertical axis (0 along the bottom, 0.5 centred, 1 along the
// top).
void Row(engine::Transform* parent, float gap, float alignY = 0.5f);
// The children of `parent`, each keeping its size, top to bottom from `top` down, centred
// across it, `gap` apart.
void Column(engine::Transform* parent, float gap, float top = 0.0f);

// The banner's strip in the engine's screen units: its height at the density of the screen,
// with a margin; 0 when the kit shows no banner.
float BannerStrip();
// Whether the kit puts its banner at the top of the screen (else at the bottom).
bool BannerOnTop();

// The part of its parent (the canvas) that the banner leaves, inset by a margin on every side.
// It follows the screen's size and density as they change.
class SafeArea : public engine::Component {
  public:
    float margin = 20.0f;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
    glm::vec4 applied_{-1.0f};
};

// A stretched child of the canvas clear of the banner, for the screen's widgets.
engine::Transform* BuildSafeArea(engine::Transform* canvas);

// Shrinks its rectangle's scale (never grows it) so that its `size` fits inside its parent:
// a narrow window keeps the whole group on screen, smaller.
class FitInside : public engine::Component {
  public:
    glm::vec2 size{0.0f};

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Apply();
    float applied_ = -1.0f;
};

// Hides `target` while any of `covers` shows (touch controls under an end panel).
class HideUnder : public engine::Component {
  public:
    engine::Handle<engine::GameObject> target;
    std::vector<engine::Handle<engine::GameObject>> covers;

    void LateUpdate() override;
};

// An invisible group at that corner or edge, of the given design size, shrunk to fit.
engine::GameObject* Group(const std::string& name, engine::Transform* parent, Edge edge,
                          glm::vec2 inset, glm::vec2 size);

}  // namespace app::layout

/*
 * Builds what stands in the scene when a course is refused: a stretched canvas that carries the
 * RefusedCourse component, and a centred panel with a readable summary. Line makes each text, and
 * the panel is filled from its top down. The component keeps every problem, while the panel lists
 * only as many as fit.
 */
#include "app/refused_course.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace app {
namespace {
using namespace engine;

// Lines of problems the panel has room for; the log has them all.
constexpr size_t kShownProblems = 8;

// `y` runs from the parent's top edge to the text's own top edge and is negative going down, since
// anchor and pivot both sit at top centre.
Text* Line(const std::string& name, Transform* parent, float y, const std::string& text,
           int fontSize) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(parent, false);
    auto& rt = RectTransform::Require(*go);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = {0.0f, y};
    rt.sizeDelta = {1300.0f, static_cast<float>(fontSize) * 1.5f};
    return go->AddComponent<Text>([&](Text& t) {
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = Text::Alignment::Left;
        t.raycastTarget = false;
    });
}

}  // namespace

void BuildRefusedCourse(const std::string& coursePath, const std::vector<std::string>& problems) {
    GameObject* canvasGo = GameObject::Create("Refused Course UI");
    canvasGo->AddComponent<Canvas>();
    RectTransform::Require(*canvasGo).Stretch();
    canvasGo->AddComponent<RefusedCourse>([&](RefusedCourse& r) {
        r.coursePath = coursePath;
        r.problems = problems;
    });

    GameObject* panel = GameObject::Create("Refused Course Panel");
    panel->transform().SetParent(&canvasGo->transform(), false);
    auto& rt = RectTransform::Require(*panel);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {1400.0f, 760.0f};
    panel->AddComponent<Image>([](Image& i) { i.color = {0.12f, 0.04f, 0.04f, 0.92f}; });
    Transform* p = &panel->transform();
    Line("Title", p, -30.0f, "This course cannot be flown", 64);
    Line("Course", p, -130.0f, "Course '" + coursePath + "':", 40);
    // Eight rows of 60 put the last at -620 and the closing line at -680. That line is 34 * 1.5 =
    // 51 high, so it ends at 731, inside the panel's 760.
    const size_t shown = std::min(problems.size(), kShownProblems);
    for (size_t i = 0; i < shown; ++i)
        Line("Problem " + std::to_string(i + 1), p, -200.0f - 60.0f * static_cast<float>(i),
             "- " + problems[i], 34);
    // With 11 problems, 8 are listed and this line reads "... and 3 more".
    if (problems.size() > shown)
        Line("More Problems", p, -200.0f - 60.0f * static_cast<float>(shown),
             "... and " + std::to_string(problems.size() - shown) + " more (see the log)", 34);
}

}  // namespace app

// The race's HUD: the readouts, the standings, the touch controls, the kit's timer and
// objective, the info panel and the ad break's popup.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/layout.h"
#include "app/race_parts.h"
#include "app/scene_parts.h"
#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/ui/canvas_group.h"
#include "race/ad_interval_manager.h"
#include "race/info_button.h"
#include "race/the_game_manager.h"

namespace app::race_parts {

using namespace parts;
using namespace engine;
using layout::Anchor;
using layout::Edge;

namespace {

// "mm:ss" of a number of seconds, as the countdown shows it.
std::string Clock(float seconds) {
    const int whole = std::max(0, static_cast<int>(seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
    return buf;
}

OnScreenButton* HoldButton(const std::string& name, Transform* parent, glm::vec2 anchor,
                           glm::vec2 pos, const std::string& caption) {
    GameObject* go = Panel(name, parent, anchor, pos, {170, 170}, {1, 1, 1, 0.25f});
    auto* b = go->AddComponent<OnScreenButton>([&](OnScreenButton& ob) { ob.controlName = name; });
    Label("Text", &go->transform(), {0.5f, 0.5f}, {0, 0}, {170, 170}, caption, 34);
    return b;
}

// What wins the level: a finish before the countdown ends; in free flight, the finish.
constexpr const char* kRaceGoal = "Beat the countdown to the finish!";
constexpr const char* kFreeFlightGoal = "Fly every ring to the finish!";

// A short word over a HUD number, saying what it counts.
void Caption(Transform* ui, const char* text, glm::vec2 anchor, glm::vec2 pos,
             Text::Alignment align) {
    Label(std::string(text) + " Caption", ui, anchor, pos, {240, 34}, text, 26, align,
          {0.85f, 0.9f, 1.0f, 0.9f});
}

}  // namespace

Hud BuildHud(Transform* ui, const CourseData& course, size_t racers) {
    Hud hud;
    Caption(ui, "PLACE", {0, 1}, {20, -8}, Text::Alignment::Left);
    Caption(ui, "RINGS", {0, 1}, {20, -128}, Text::Alignment::Left);
    Caption(ui, "COINS", {1, 1}, {-20, -8}, Text::Alignment::Right);
    GameObject* speedCaption = &Label("SPEED Caption", ui, {0.5f, 0}, {0, 0}, {140, 34}, "SPEED",
                                      26, Text::Alignment::Right, {0.85f, 0.9f, 1.0f, 0.9f})
                                    ->gameObject();
    // Left of the number, low enough to go under an end panel with it.
    Anchor(speedCaption, Edge::Bottom, {-150, 128}, {140, 34});
    hud.coins =
        Label("Coins Text", ui, {1, 1}, {-20, -40}, {360, 70}, "0", 48, Text::Alignment::Right);
    // The speed and the boost bar sit above the objective at the bottom middle, between the
    // joystick and the hold buttons of a device.
    hud.speed = Label("Speed Text", ui, {0.5f, 0}, {0, 0}, {300, 70}, "0", 56);
    Anchor(&hud.speed->gameObject(), Edge::Bottom, {0, 110}, {300, 70});
    // No place until the first position gate hands one out.
    hud.position = Label("Position Text", ui, {0, 1}, {20, -40}, {300, 80},
                         "-/" + std::to_string(racers), 64, Text::Alignment::Left);
    hud.checkpoint =
        Label("Checkpoint Text", ui, {0, 1}, {20, -160}, {300, 70},
              "0/" + std::to_string(TheGameManager::kCheckpointTotal), 48, Text::Alignment::Left);
    // As wide as the corners' readouts leave it, so the goal stays on one line.
    hud.winPost = Label("Win Post Text", ui, {0.5f, 1}, {0, -30}, {1120, 90},
                        RaceMode() ? kRaceGoal : kFreeFlightGoal, 50);
    hud.timer =
        Label("Timer Text", ui, {0.5f, 1}, {0, -120}, {300, 80}, Clock(course.countdown), 60);
    GameObject* barBack = Panel("Boost Bar", ui, {0.5f, 0}, {0, 0}, {300, 26}, kPanelColor);
    Anchor(barBack, Edge::Bottom, {0, 72}, {300, 26});
    GameObject* barFill = Make("NosFillBar", &barBack->transform());
    RectTransform::Require(*barFill).Stretch();
    hud.boost = barFill->AddComponent<Image>([](Image& i) {
        i.type = Image::Type::Filled;
        i.color = {0.1f, 0.9f, 1.0f, 1.0f};
        i.raycastTarget = false;
    });
    return hud;
}

// The standings table, hidden until the finish: one row per racer, four texts per row. It sits
// under the top texts, leaving the bottom of the screen to the level's end panels.
Transform* BuildStandings(Transform* ui, size_t racers) {
    constexpr float kRowPitch = 64.0f;
    GameObject* table = Make("PositionPlacements", ui);
    Rect(table, {0.5f, 1}, {0, -210}, {1100, 20.0f + kRowPitch * static_cast<float>(racers)});
    for (size_t r = 0; r < racers; ++r) {
        GameObject* row =
            Panel("Row " + std::to_string(r + 1), &table->transform(), {0.5f, 1},
                  {0, -10.0f - kRowPitch * static_cast<float>(r)}, {1100, 58}, kPanelColor);
        Transform* rt = &row->transform();
        Label("Place", rt, {0, 0.5f}, {20, 0}, {120, 56}, "", 36, Text::Alignment::Left);
        Label("Name", rt, {0, 0.5f}, {160, 0}, {380, 56}, "", 34, Text::Alignment::Left);
        Label("Team", rt, {0, 0.5f}, {560, 0}, {330, 56}, "", 32, Text::Alignment::Left);
        Label("Time", rt, {1, 0.5f}, {-20, 0}, {180, 56}, "", 34, Text::Alignment::Right);
    }
    table->SetActive(false);
    return &table->transform();
}

// The touch controls: the joystick and the hold buttons the flight reads by name.
GameObject* BuildControls(Transform* ui) {
    GameObject* controls = Make("Controls Panel", ui);
    RectTransform::Require(*controls).Stretch();
    // The kit shows the playing pilot's controls through their group.
    controls->AddComponent<CanvasGroup>();
    // What the end panels hide (the panel itself is the flight's to show or hide).
    GameObject* touch = Make("Touch Controls", &controls->transform());
    RectTransform::Require(*touch).Stretch();
    Transform* t = &touch->transform();
    GameObject* stick = Panel("Move Joystick", t, {0, 0}, {0, 0}, {340, 340}, {1, 1, 1, 0.2f});
    Anchor(stick, Edge::BottomLeft, {20, 20}, {340, 340});
    stick->AddComponent<OnScreenJoystick>(
        [](OnScreenJoystick& j) { j.controlName = "Move Joystick"; });
    GameObject* knob =
        Panel("Knob", &stick->transform(), {0.5f, 0.5f}, {0, 0}, {130, 130}, {1, 1, 1, 0.5f});
    knob->GetComponent<Image>()->raycastTarget = false;
    stick->GetComponent<OnScreenJoystick>()->SetHandle(knob);
    HoldButton("Roll Left", t, {1, 0}, {-420, 20}, "<");
    HoldButton("Roll Right", t, {1, 0}, {-220, 20}, ">");
    HoldButton("Boost", t, {1, 0}, {-20, 220}, "Boost");
    HoldButton("Brake", t, {1, 0}, {-20, 20}, "Brake");
    return controls;
}

void BuildKitHud(Transform* ui, Records::GamePlayUI& kit) {
    GameObject* timer = Make("Game Timer", ui);
    Rect(timer, {1, 1}, {-40, -230}, {240, 70});
    kit.TimerText =
        Label("Timer Text", &timer->transform(), {0.5f, 0.5f}, {0, 0}, {240, 70}, "00:00", 48);
    kit.GameTimer = timer;
    GameObject* objective = Panel("Objective", ui, {0.5f, 0}, {0, 0}, {900, 56}, kPanelColor);
    kit.ObjectiveText =
        Label("Objective Text", &objective->transform(), {0.5f, 0.5f}, {0, 0}, {880, 56}, "", 32);
}

// The popup that announces the gameplay interstitial in its last seconds.
void BuildAdInterval(Transform* ui) {
    GameObject* popup = Panel("Ad Popup", ui, {0.5f, 1}, {0, -230}, {520, 110}, kPanelColor);
    Label("Caption", &popup->transform(), {0, 0.5f}, {30, 0}, {360, 100}, "Ad break in", 48,
          Text::Alignment::Left);
    Text* seconds = Label("Seconds", &popup->transform(), {1, 0.5f}, {-30, 0}, {110, 100}, "3", 64,
                          Text::Alignment::Right);
    popup->SetActive(false);
    Make("Ad Interval")->AddComponent<AdIntervalManager>([&](AdIntervalManager& m) {
        m.adPopup = popup;
        m.adTimerText = seconds;
    });
}

// The info button and the panel it fades in and out: how to fly.
void BuildInfo(Transform* ui) {
    GameObject* panel = Panel("Info Panel", ui, {0.5f, 0.5f}, {0, 0}, {900, 460}, kPanelColor);
    auto* group = panel->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.0f;
        g.interactable = g.blocksRaycasts = false;
    });
    const char* lines[] = {"Fly through the rings in order", "Stick or arrows: steer",
                           "Roll buttons or Q / E: roll", "Boost: Shift   Brake: Space",
                           "A crash costs the race: one revive per race"};
    float y = -40;
    for (const char* line : lines) {
        Label("Line", &panel->transform(), {0.5f, 1}, {0, y}, {860, 70}, line, 40);
        y -= 80;
    }
    GameObject* buttonGo =
        &MakeButton("Info Button", ui, {1, 1}, {-200, -130}, {110, 90}, "i")->gameObject();
    auto* info =
        buttonGo->AddComponent<Morrow::InfoButton>([&](Morrow::InfoButton& b) { b.panel = group; });
    buttonGo->GetComponent<Button>()->onClick.AddListener(info, &Morrow::InfoButton::ToggleButtons);
}

}  // namespace app::race_parts

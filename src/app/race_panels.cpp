// The kit's panels in the race: the pause button and screen, the briefing, the end panels and
// the revive offer.
#include <initializer_list>
#include <string>
#include <utility>

#include "app/race_parts.h"
#include "app/scene_parts.h"
#include "race/coins_earned.h"
#include "race/player_reviver.h"
#include "race/tw_check.h"

namespace app::race_parts {

using namespace parts;
using namespace engine;

Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, const std::string& caption) {
    GameObject* go = Panel(name, parent, anchor, pos, size, {0.15f, 0.4f, 0.85f, 0.9f});
    auto* button = go->AddComponent<Button>();
    auto* text = Label("Text", &go->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 40);
    RectTransform::Require(text->gameObject()).Stretch();
    return button;
}

namespace {

// Opaque: nothing of the HUD under a panel shows through it.
constexpr glm::vec4 kDialogColor{0.04f, 0.06f, 0.12f, 1.0f};

using Operation = void (KLW_GameController::*)();

// A button bound to one of the controller's operations; the binding ends with the controller.
Button* KitButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& caption, KLW_GameController* gc,
                  Operation op) {
    Button* b = MakeButton(name, parent, anchor, pos, size, caption);
    b->onClick.AddListener(gc, op);
    return b;
}

GameObject* Dialog(const std::string& name, Transform* ui, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
    return Panel(name, ui, anchor, pos, size, kDialogColor);
}

}  // namespace

// The pause button, under the revive offer and the end panels, which cover it.
void BuildPauseButton(Transform* ui, KLW_GameController* gc) {
    KitButton("Pause Button", ui, {1, 1}, {-20, -130}, {160, 90}, "II", gc,
              &KLW_GameController::PauseGame);
}

// The kit's pause screen, the one pause of the race: over the briefing, so that a pause taken
// there has its Resume in reach and gives the briefing back.
void BuildPauseScreen(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    GameObject* pause = Dialog("Pause Screen", ui, {0.5f, 0.5f}, {0, 0}, {760, 600});
    Transform* p = &pause->transform();
    Label("Title", p, {0.5f, 1}, {0, -30}, {600, 100}, "Paused", 72);
    const glm::vec2 size{440, 90};
    KitButton("Resume Button", p, {0.5f, 1}, {0, -150}, size, "Resume", gc,
              &KLW_GameController::ResumeGame);
    KitButton("Retry Button", p, {0.5f, 1}, {0, -260}, size, "Retry", gc,
              &KLW_GameController::LoadCurrentLevel);
    KitButton("Settings Button", p, {0.5f, 1}, {0, -370}, size, "Settings", gc,
              &KLW_GameController::OpenSettings);
    KitButton("Menu Button", p, {0.5f, 1}, {0, -480}, size, "Menu", gc,
              &KLW_GameController::LoadPreviousLevel);
    kit.PauseScreen = pause;
}

void BuildBriefing(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    GameObject* brief = Dialog("Level Brief", ui, {0.5f, 0.5f}, {0, 0}, {1200, 460});
    Transform* b = &brief->transform();
    Label("Title", b, {0.5f, 1}, {0, -30}, {1000, 90}, "Briefing", 64);
    kit.BriefingText = Label("Briefing Text", b, {0.5f, 0.5f}, {0, 20}, {1120, 180}, "", 38);
    KitButton("Start Button", b, {0.5f, 0}, {0, 40}, {420, 100}, "Start", gc,
              &KLW_GameController::HideLevelBrief);
    kit.LevelBrief = brief;
}

namespace {

// An end panel along the bottom of the screen, under the standings: its title and a row of
// buttons.
GameObject* EndPanel(const std::string& name, const std::string& title, Transform* ui,
                     KLW_GameController* gc,
                     std::initializer_list<std::pair<const char*, Operation>> buttons) {
    GameObject* panel = Dialog(name, ui, {0.5f, 0}, {0, 0}, {1100, 180});
    Transform* p = &panel->transform();
    Label("Title", p, {0, 1}, {30, -10}, {520, 70}, title, 52, Text::Alignment::Left);
    float x = -370.0f;
    for (const auto& [caption, op] : buttons) {
        KitButton(std::string(caption) + " Button", p, {0.5f, 0}, {x, 15}, {340, 80}, caption, gc,
                  op);
        x += 370.0f;
    }
    return panel;
}

}  // namespace

void BuildEndPanels(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    kit.LevelComplete = EndPanel("Level Complete", "Level Complete!", ui, gc,
                                 {{"Next", &KLW_GameController::LoadNextLevel},
                                  {"Retry", &KLW_GameController::LoadCurrentLevel},
                                  {"Menu", &KLW_GameController::LoadPreviousLevel}});
    kit.GameComplete = EndPanel("Game Complete", "All Levels Complete!", ui, gc,
                                {{"Menu", &KLW_GameController::LoadNextLevel},
                                 {"Retry", &KLW_GameController::LoadCurrentLevel}});
    GameObject* failed = EndPanel("Level Failed", "Level Failed", ui, gc,
                                  {{"Retry", &KLW_GameController::LoadCurrentLevel},
                                   {"Menu", &KLW_GameController::LoadPreviousLevel}});
    kit.LevelFailed = failed;
    // Shown with the failed panel once the reason is set.
    GameObject* reason =
        Panel("Reason Panel", &failed->transform(), {1, 1}, {-20, -10}, {560, 76}, kPanelColor);
    kit.ReasonIcon = Panel("Reason Icon", &reason->transform(), {0, 0.5f}, {10, 0}, {56, 56},
                           {1.0f, 0.45f, 0.1f, 1.0f})
                         ->GetComponent<Image>();
    kit.ReasonText = Label("Reason Text", &reason->transform(), {0, 0.5f}, {80, 0}, {470, 70}, "",
                           28, Text::Alignment::Left);
    kit.ReasonPanel = reason;

    // Over the top right of whichever end panel shows.
    GameObject* rewards = Panel("Rewards Panel", ui, {0.5f, 0}, {300, 100}, {460, 70}, kPanelColor);
    Label("Label", &rewards->transform(), {0, 0.5f}, {20, 0}, {280, 60}, "Coins earned", 34,
          Text::Alignment::Left);
    Text* earned = Label("Coins Reward Text", &rewards->transform(), {1, 0.5f}, {-20, 0}, {160, 60},
                         "0", 40, Text::Alignment::Right);
    kit.RewardsText.push_back(earned);
    rewards->AddComponent<CoinsEarned>([&](CoinsEarned& c) { c.text = earned; });
    kit.RewardsPanel = rewards;
}

// The revive offer after the first crash: it covers the whole screen (the pause button too) and
// offers a rewarded video, its button shown only while one is ready, or the loss.
void BuildRevive(Transform* ui, GameObject* racer) {
    GameObject* panel = Panel("Revive Panel", ui, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.55f});
    RectTransform::Require(*panel).Stretch();
    GameObject* box =
        Panel("Revive Box", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {760, 480}, kPanelColor);
    Label("Title", &box->transform(), {0.5f, 1}, {0, -30}, {700, 100}, "You crashed!", 72);
    Button* revive = MakeButton("Revive Button", &box->transform(), {0.5f, 0.5f}, {0, -10},
                                {560, 120}, "Watch a video to fly on");
    revive->gameObject().AddComponent<TWCheck>();
    Button* decline = MakeButton("Decline Button", &box->transform(), {0.5f, 0}, {0, 40},
                                 {360, 100}, "No thanks");
    decline->GetComponent<Image>()->color = {0.45f, 0.45f, 0.5f, 0.9f};
    // Built hidden: the button's check runs when the offer opens, not while the scene is built.
    panel->SetActive(false);
    racer->AddComponent<PlayerReviver>([&](PlayerReviver& r) {
        r.revivePanel = panel;
        r.reviveButton = revive;
        r.declineButton = decline;
    });
}

}  // namespace app::race_parts

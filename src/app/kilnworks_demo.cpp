/*
 * Assembles a playable demonstration of the kit in one scene: a small world with three players, a
 * level of three objectives, the gameplay widgets and a column of buttons that trigger kit
 * operations. BuildKilnworksDemo makes the controller first, then the world and the widgets. The
 * HUD and end panel builders collect their widgets in one GamePlayUI record, which WireController
 * hands to the controller together with the players, their controls and the level. Players,
 * control groups and colours are matched by index, so their order must agree.
 */
#include "app/kilnworks_demo.h"

#include <array>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/scene_parts.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_demo.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_rate_dialog.h"
#include "kilnworks/klw_store_manager.h"

namespace app {
namespace {

using namespace parts;
using namespace engine;
using layout::Anchor;
using layout::Edge;
using ZelvikGames::Kilnworks::KLW_Demo;
using ZelvikGames::Kilnworks::KLW_GameController;
using ZelvikGames::Kilnworks::KLW_StoreManager;
namespace Records = ZelvikInteractive::Kilnworks::Controllers;
using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;
using ZelvikInteractive::Kilnworks::Generic::CurrencyTypes;

constexpr int kPlayers = 3;
// Indexed from zero by player for the capsule, the controls' caption and the switch button, so a
// player keeps one colour throughout.
constexpr std::array<glm::vec4, kPlayers> kPlayerColors{{
    {0.90f, 0.30f, 0.25f, 1.0f},
    {0.25f, 0.75f, 0.35f, 1.0f},
    {0.30f, 0.50f, 0.95f, 1.0f},
}};
// The loss buttons pass these indices into the reasons below.
constexpr std::array<const char*, 3> kReasons{"Time is up!", "Crashed into a wall.",
                                              "Ran out of fuel."};
// BuildLevel makes one beacon and one objective from each entry, in this order. The "of 3" is
// plain text and has to be edited along with the count.
constexpr std::array<const char*, 3> kObjectives{"Objective 1 of 3: reach the first beacon",
                                                 "Objective 2 of 3: reach the second beacon",
                                                 "Objective 3 of 3: reach the last beacon"};

constexpr glm::vec4 kPanelColor{0.05f, 0.08f, 0.15f, 0.82f};
constexpr glm::vec4 kButtonColor{0.15f, 0.4f, 0.85f, 0.95f};
constexpr glm::vec4 kHeaderColor{0.75f, 0.82f, 0.95f, 1.0f};
constexpr glm::vec4 kDialogColor{0.04f, 0.06f, 0.12f, 0.95f};

// The widgets' design, in 1920x1080 units, over the safe area; it shrinks as a whole in a
// smaller or narrow window.
constexpr glm::vec2 kDesign{1880, 1000};

// --- UI helpers -------------------------------------------------------------------------------

// Placed by the row or column it is in, or anchored afterwards.
Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 size,
                   const std::string& caption, glm::vec4 color = kButtonColor) {
    // Starts out centred in the parent at the given size; Anchor or layout::Row then moves it. The
    // caption is stretched over the button, so it follows if the button is resized later.
    GameObject* go = Panel(name, parent, {0.5f, 0.5f}, {0, 0}, size, color);
    auto* button = go->AddComponent<Button>();
    Text* text = Label("Text", &go->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 36);
    RectTransform::Require(text->gameObject()).Stretch();
    return button;
}

// --- the world --------------------------------------------------------------------------------

void BuildWorld() {
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([](Camera& c) { c.fieldOfView = 55.0f; });
    cam->transform().SetPosition({3.0f, 5.0f, -12.0f});
    cam->transform().LookAt({3.0f, 1.0f, 1.0f});
    GameObject* sun = Make("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, -30, 0});
    // Assigns default settings, so values that Current() held before this scene was built do not
    // carry over into it.
    RenderSettings::Current() = RenderSettings{};
    GameObject* ground = Make("Ground");
    ground->transform().SetLocalScale({40.0f, 1.0f, 40.0f});
    ground->AddComponent<MeshRenderer>([](MeshRenderer& m) {
        m.shape = MeshShape::Plane;
        m.color = {0.45f, 0.55f, 0.42f, 1.0f};
    });
}

MeshRenderer* Mesh(GameObject* go, MeshShape shape, glm::vec4 color, bool emissive = false) {
    return go->AddComponent<MeshRenderer>([&](MeshRenderer& m) {
        m.shape = shape;
        m.color = color;
        m.emissive = emissive;
    });
}

// One capsule per player, side by side; the controller shows those in play.
std::vector<GameObject*> BuildPlayers() {
    std::vector<GameObject*> players;
    GameObject* root = Make("Players");
    for (int i = 0; i < kPlayers; ++i) {
        GameObject* p = Make("Player " + std::to_string(i + 1), &root->transform());
        // Gives x = -1, 3 and 7, so the middle player stands at the camera's own x of 3.
        p->transform().SetPosition({-1.0f + 4.0f * static_cast<float>(i), 1.0f, 0.0f});
        Mesh(p, MeshShape::Capsule, kPlayerColors[static_cast<size_t>(i)]);
        players.push_back(p);
    }
    return players;
}

// The level: a beacon per objective, each shown while its objective runs, and the first
// player's start under a holder that the level's set-up removes.
Records::LevelData BuildLevel() {
    Records::LevelData level;
    level.LevelName = "Demo Level";
    GameObject* root = Make("Demo Level");
    level.LevelObject = root;
    for (size_t i = 0; i < kObjectives.size(); ++i) {
        GameObject* beacon = Make("Beacon " + std::to_string(i + 1), &root->transform());
        // Gives x = -2, 2 and 6, farther from the camera than the players (z = 4 against 0) and
        // higher up.
        beacon->transform().SetPosition({-2.0f + 4.0f * static_cast<float>(i), 3.2f, 4.0f});
        beacon->transform().SetLocalScale(glm::vec3(0.8f));
        Mesh(beacon, MeshShape::Sphere, {1.0f, 0.8f, 0.15f, 1.0f}, true);
        Records::ObjectivesInfo objective;
        objective.Instruction = kObjectives[i];
        objective.ObjectiveMarker = beacon;
        level.Objectives.push_back(objective);
    }
    // The holder is separate from the level's root, so removing it leaves the beacons in place.
    GameObject* holder = Make("Demo Level Spawn");
    GameObject* spawn = Make("Spawn Point", &holder->transform());
    // The first player's place, moved 1.5 toward the camera.
    spawn->transform().SetPosition({-1.0f, 1.0f, -1.5f});
    level.PrimaryPlayer.PlayerIndex = 0;
    level.PrimaryPlayer.SpawnPoint = &spawn->transform();
    level.EnableTimer = true;
    level.Minutes = 1;
    level.Seconds = 30;
    // Brackets of the time left, in percent: a quicker finish pays more.
    level.EnableRewards = true;
    Records::RewardData coins;
    coins.RewardType = CurrencyTypes::Coins;
    // The brackets meet without overlapping on whole percents. With the 90 seconds set above, 45
    // seconds left is 50 percent, which lies in 34 to 66 and stands for 250 coins. Gems have a
    // single bracket over the whole range, so their amount is 5 whatever the time.
    coins.RewardConditions = {{{0, 33}, 100}, {{34, 66}, 250}, {{67, 100}, 500}};
    Records::RewardData gems;
    gems.RewardType = CurrencyTypes::Gems;
    gems.RewardConditions = {{{0, 100}, 5}};
    // Coins come before gems, the same order in which BuildEndPanels pushes the reward texts;
    // change the two together.
    level.LevelRewards = {coins, gems};
    return level;
}

// --- the controller's widgets -----------------------------------------------------------------

// The canvas, and in it the design group that the widgets go under.
Transform* BuildCanvas() {
    GameObject* canvasGo = Make("Demo UI");
    canvasGo->AddComponent<Canvas>();
    RectTransform::Require(*canvasGo).Stretch();
    Transform* safe = layout::BuildSafeArea(&canvasGo->transform());
    // The widgets hang under this group rather than the canvas, so the banner's strip and the
    // shrinking to fit apply to them together.
    return &layout::Group("Design", safe, Edge::Center, {0, 0}, kDesign)->transform();
}

void BuildHud(Transform* ui, Records::GamePlayUI& kit) {
    GameObject* objective = Panel("Objective", ui, {0, 1}, {0, 0}, {1220, 80}, kPanelColor);
    // Anchor replaces the placement given to Panel. The objective takes 10 to 90 from the top, and
    // the timer begins at 110, which leaves a gap of 20 between them.
    Anchor(objective, Edge::TopLeft, {10, 10}, {1220, 80});
    kit.ObjectiveText =
        Label("Objective Text", &objective->transform(), {0.5f, 0.5f}, {0, 0}, {1180, 76}, "", 38);
    GameObject* timer = Panel("Game Timer", ui, {0, 1}, {0, 0}, {240, 80}, kPanelColor);
    Anchor(timer, Edge::TopLeft, {10, 110}, {240, 80});
    kit.TimerText =
        Label("Timer Text", &timer->transform(), {0.5f, 0.5f}, {0, 0}, {240, 80}, "00:00", 48);
    kit.GameTimer = timer;
}

// The controls of each player, in one place; the controller shows those of the player in play.
std::vector<CanvasGroup*> BuildPlayerControls(Transform* ui) {
    std::vector<CanvasGroup*> groups;
    for (int i = 0; i < kPlayers; ++i) {
        GameObject* panel = Panel("Player " + std::to_string(i + 1) + " Controls", ui, {0, 0},
                                  {0, 0}, {520, 80}, kPanelColor);
        // The panels share one spot, so they cover each other unless just one is shown.
        Anchor(panel, Edge::BottomLeft, {10, 10}, {520, 80});
        Label("Text", &panel->transform(), {0.5f, 0.5f}, {0, 0}, {500, 76},
              "Player " + std::to_string(i + 1) + " controls", 36, Text::Alignment::Center,
              kPlayerColors[static_cast<size_t>(i)]);
        groups.push_back(panel->AddComponent<CanvasGroup>());
    }
    return groups;
}

// An end panel over the free part of the screen, with the controller's replay.
GameObject* EndPanel(const std::string& name, const std::string& title, Transform* ui,
                     KLW_GameController* gc) {
    // Shifted left to keep clear of the demo column. In the 1880 wide design the centre is 940 -
    // 310 = 630, so the panel spans 180 to 1080, while the column, 560 wide and 10 in from the
    // right, begins at 1310.
    GameObject* panel = Panel(name, ui, {0.5f, 0.5f}, {-310, 40}, {900, 440}, kDialogColor);
    Label("Title", &panel->transform(), {0.5f, 1}, {0, -30}, {840, 90}, title, 64);
    Button* replay = MakeButton("Replay Button", &panel->transform(), {360, 90}, "Replay");
    Anchor(&replay->gameObject(), Edge::Top, {0, 320}, {360, 90});
    // The listener is bound to gc, which is why the controller must exist before the panels are
    // built.
    replay->onClick.AddListener(gc, &KLW_GameController::LoadCurrentLevel);
    return panel;
}

// Fills the end-of-level part of kit. The rewards panel is a child of ui rather than of the
// complete panel, and fits it only by numbers: both are centred on the same point, so 150 within
// 440 spans 145 to 295 from the top, above the replay button at 320. Moving or resizing one panel
// means adjusting the other.
void BuildEndPanels(Transform* ui, KLW_GameController* gc, Records::GamePlayUI& kit) {
    kit.LevelComplete = EndPanel("Level Complete", "Level Complete!", ui, gc);
    GameObject* failed = EndPanel("Level Failed", "Level Failed", ui, gc);
    kit.LevelFailed = failed;
    GameObject* reason = Panel("Reason Panel", &failed->transform(), {0.5f, 1}, {0, -140},
                               {760, 90}, {0.12f, 0.14f, 0.22f, 1.0f});
    kit.ReasonIcon = Panel("Reason Icon", &reason->transform(), {0, 0.5f}, {15, 0}, {64, 64},
                           {1.0f, 0.45f, 0.1f, 1.0f})
                         ->GetComponent<Image>();
    kit.ReasonText = Label("Reason Text", &reason->transform(), {0, 0.5f}, {100, 0}, {640, 80}, "",
                           38, Text::Alignment::Left);
    kit.ReasonPanel = reason;

    // Inside the complete panel's space, above its replay button.
    GameObject* rewards = Panel("Rewards Panel", ui, {0.5f, 0.5f}, {-310, 40}, {620, 150},
                                {0.12f, 0.14f, 0.22f, 1.0f});
    Transform* r = &rewards->transform();
    Label("Coins Label", r, {0, 1}, {30, -10}, {360, 64}, "Coins earned", 38,
          Text::Alignment::Left);
    kit.RewardsText.push_back(Label("Coins Reward Text", r, {1, 1}, {-30, -10}, {200, 64}, "0", 42,
                                    Text::Alignment::Right));
    Label("Gems Label", r, {0, 1}, {30, -76}, {360, 64}, "Gems earned", 38, Text::Alignment::Left);
    kit.RewardsText.push_back(Label("Gems Reward Text", r, {1, 1}, {-30, -76}, {200, 64}, "0", 42,
                                    Text::Alignment::Right));
    kit.RewardsPanel = rewards;
}

// Gives the controller everything it works with, so kit must already be filled. The two lists need
// equal lengths, since controls is indexed by the player's position without a check; both builders
// make kPlayers entries.
void WireController(KLW_GameController* gc, const Records::GamePlayUI& kit,
                    const std::vector<GameObject*>& players,
                    const std::vector<CanvasGroup*>& controls) {
    gc->Interface = kit;
    gc->PreviousScene = Scenes::MainMenu;
    gc->NextScene = Scenes::GamePlay;
    // Off: a replay reloads this scene rather than the game's gameplay scene.
    gc->EnableLoadingScreen = false;
    gc->ModeType = ZelvikInteractive::Kilnworks::Generic::GameMode::LevelMode;
    gc->StartLevel = 1;
    gc->DeactivateOnStart = true;
    gc->EnableReason = true;
    for (const char* reason : kReasons) gc->Reasons.push_back({nullptr, reason});
    gc->GameWinDelay = 1.0f;
    gc->GameLooseDelay = 1.0f;
    // The position in this list is the index that PrimaryPlayer.PlayerIndex refers to: 0 is
    // "Player 1".
    for (size_t i = 0; i < players.size(); ++i) gc->Players.push_back({players[i], controls[i]});
    // BuildLevel also creates the beacons and the spawn point in the scene, so each call adds
    // another set.
    gc->Levels.push_back(BuildLevel());
}

// --- the demo's buttons -----------------------------------------------------------------------

// A section of the column: its header, then a row of buttons.
Transform* Section(Transform* column, const std::string& name) {
    // Both the header and the row become children of the column, in this order, which
    // layout::Column later turns into their vertical order. The returned row is empty: the caller
    // adds its buttons and then calls layout::Row.
    Label(name + " Header", column, {0.5f, 1}, {0, 0}, {520, 50}, name, 34, Text::Alignment::Left,
          kHeaderColor);
    GameObject* row = Make(name + " Row", column);
    Anchor(row, Edge::Top, {0, 0}, {500, 84});
    return &row->transform();
}

// The column of buttons on the right, one section per operation.
void BuildDemoButtons(Transform* ui, KLW_Demo* demo) {
    GameObject* column = Panel("Demo Buttons", ui, {1, 0.5f}, {0, 0}, {560, 930}, kPanelColor);
    Anchor(column, Edge::Right, {10, 0}, {560, 930});
    Transform* c = &column->transform();
    Label("Title", c, {0.5f, 1}, {0, 0}, {520, 70}, "Kit demo", 52);
    // Each width fills a 500 wide row with gaps of 10: one of 500, two of 245 (490 + 10), or three
    // of 160 (480 + 20). A different number of buttons in a row needs a new width.
    const glm::vec2 wide{500, 84}, half{245, 84}, third{160, 84};

    Transform* row = Section(c, "Objectives");
    MakeButton("Task Complete Button", row, wide, "Task Complete")
        ->onClick.AddListener(demo, &KLW_Demo::TaskComplete);
    layout::Row(row, 10);

    row = Section(c, "Lose with reason");
    // Counts from zero, so "Lose 1" passes 1, the position of "Crashed into a wall." in kReasons.
    for (int i = 0; i < static_cast<int>(kReasons.size()); ++i)
        MakeButton("Lose " + std::to_string(i) + " Button", row, third, "Lose " + std::to_string(i))
            ->onClick.AddListener([demo, i] { demo->GameLoose(i); }, demo);
    layout::Row(row, 10);

    row = Section(c, "Level timer");
    MakeButton("Pause Timer Button", row, half, "Pause")
        ->onClick.AddListener(demo, &KLW_Demo::PauseTimer);
    MakeButton("Resume Timer Button", row, half, "Resume")
        ->onClick.AddListener(demo, &KLW_Demo::ResumeTimer);
    layout::Row(row, 10);

    row = Section(c, "Switch player");
    for (int i = 1; i <= kPlayers; ++i) {
        // The player number runs from 1 here, in the caption as in the call to SwitchPlayer, so
        // the colour lookup subtracts one.
        glm::vec4 color = kPlayerColors[static_cast<size_t>(i - 1)];
        color.a = 0.95f;
        MakeButton("Player " + std::to_string(i) + " Button", row, third,
                   "Player " + std::to_string(i), color)
            ->onClick.AddListener([demo, i] { demo->SwitchPlayer(i); }, demo);
    }
    layout::Row(row, 10);

    // No screen of the game asks for a rating; the kit's dialogs are tried here.
    row = Section(c, "Store and rating");
    MakeButton("Open Store Button", row, third, "Store")
        ->onClick.AddListener(demo, &KLW_Demo::OpenStore);
    MakeButton("Rate Dialog Button", row, third, "Rate Us")
        ->onClick.AddListener([] { ZelvikGames::Kilnworks::RateSystem::ShowRatePopup(); }, demo);
    MakeButton("Feedback Dialog Button", row, third, "Review")
        ->onClick.AddListener([] { ZelvikGames::Kilnworks::RateSystem::ShowFeedbackPopup(); },
                              demo);
    layout::Row(row, 10);

    // Comes last because Column places just the children present when it runs. The title (70),
    // five headers (50 each) and five rows (84 each) make 740; ten gaps of 14 and the top 20 bring
    // it to 900 of the panel's 930, too little room for another section.
    layout::Column(c, 14, 20);
}

}  // namespace

void BuildKilnworksDemo() {
    // First, so that it is set up (and the save loaded) before the rest wakes.
    GameObject* controllerGo = Make("Game Controller");
    controllerGo->SetTag(ZelvikGames::Kilnworks::GameManager::kGameControllerTag);
    // The controller has none of this scene's players, widgets or levels yet; WireController
    // supplies them further down.
    auto* gc = controllerGo->AddComponent<KLW_GameController>();
    BuildWorld();
    const std::vector<GameObject*> players = BuildPlayers();
    Transform* ui = BuildCanvas();
    Records::GamePlayUI kit;
    BuildHud(ui, kit);
    const std::vector<CanvasGroup*> controls = BuildPlayerControls(ui);
    BuildEndPanels(ui, gc, kit);
    // Has to follow the builders above: the assignment to Interface takes kit as it stands, and a
    // widget stored in this local record afterwards would not reach the controller.
    WireController(gc, kit, players, controls);
    Resources::Instantiate(KLW_StoreManager::kTemplate);
    BuildDemoButtons(ui, Make("Kit Demo")->AddComponent<KLW_Demo>());
}

void RegisterKilnworksDemoScene() {
    SceneManager::Register(kKilnworksDemoScene, [] { BuildKilnworksDemo(); });
}

}  // namespace app

#include "app/race_scene.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/race_parts.h"
#include "app/race_racers.h"
#include "app/refused_course.h"
#include "app/scene_parts.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_settings.h"
#include "race/course_data.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/the_game_manager.h"
#include "race/timer.h"

namespace app {
namespace {

using namespace parts;
using namespace race_parts;
using namespace engine;
using Scenes = ZelvikInteractive::Kilnworks::Generic::Scenes;

// The kit reaches the level's controller by its tag. It is made first, so that it is set up
// (and the save record loaded) before the race objects wake; its fields are filled in once the
// parts it reaches are built.
KLW_GameController* BuildGameController() {
    GameObject* controller = Make("Game Controller");
    controller->SetTag(ZelvikGames::Kilnworks::GameManager::kGameControllerTag);
    return controller->AddComponent<KLW_GameController>();
}

// The rivals, each with its path under one root.
struct Rivals {
    std::vector<Transform*> racers;
    GameObject* pathsRoot = nullptr;
};

Rivals BuildRivals(const CourseData& course) {
    Rivals rivals;
    rivals.pathsRoot = Make("Rival Paths");
    for (size_t i = 0; i < course.rivals.size(); ++i)
        rivals.racers.push_back(
            &BuildRival(course.rivals[i], static_cast<int>(i), &rivals.pathsRoot->transform())
                 ->transform());
    return rivals;
}

// The race flies with a virtual follow camera that the main camera takes its view from.
VirtualCamera* BuildCameras(GameObject* player) {
    GameObject* mainCam = Make("Main Camera");
    mainCam->SetTag("MainCamera");
    mainCam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.0f;
        c.farClipPlane = 1500.0f;
    });
    mainCam->AddComponent<CameraBrain>();
    GameObject* followGo = Make("Follow Camera");
    return followGo->AddComponent<VirtualCamera>([&](VirtualCamera& v) {
        v.SetFollow(player);
        v.followOffset = {0.0f, 2.2f, -7.5f};
        v.lens.fieldOfView = 60.0f;
        v.lens.farClipPlane = 1500.0f;
        v.damping = 0.12f;
    });
}

Transform* BuildCanvas() {
    GameObject* canvasGo = Make("Race UI");
    canvasGo->AddComponent<Canvas>();
    RectTransform::Require(*canvasGo).Stretch();
    return &canvasGo->transform();
}

// The race pays one flat reward: its levels run with the kit's timer off.
constexpr int kLevelReward = 250;
constexpr float kWinPanelDelay = 5.0f;  // after the finish; the standings come at 3 s
constexpr float kLosePanelDelay = 2.0f;
constexpr const char* kBriefing = "Fly through the rings in order and beat the countdown!";
constexpr const char* kFreeFlightBriefing = "Fly through the rings in order to the finish!";
constexpr const char* kObjective = "Fly through every ring and cross the finish line";
// Reason 0 serves the countdown's end and a crash after the revive.
constexpr const char* kRaceOverReason = "Out of time, or crashed out.";

// A level's spawn point, under a holder of its own that the level's set-up removes.
Transform* SpawnPoint(const std::string& holderName, const CourseData& course) {
    GameObject* holder = Make(holderName);
    GameObject* point = Make("Spawn Point", &holder->transform());
    Place(point, CourseVec3(course.spawn.position), CourseVec3(course.spawn.rotation));
    return &point->transform();
}

// On a level's content holder, which the kit shows for the level in play: the race's countdown
// starts from that level's time.
class LevelClock : public Component {
  public:
    Handle<Timer> timer;
    float seconds = 0;

    void OnEnable() override {
        if (Timer* t = timer.Get()) t->timeValue = seconds;
    }
};

// One level on the course: a content holder that sets the countdown to the level's time, the
// course's start, one objective, the kit's timer off (the race counts down itself) and one flat
// reward.
Records::LevelData RaceLevel(const std::string& name, Transform* levelsRoot,
                             const CourseData& course, float countdown, Timer* timer) {
    Records::LevelData level;
    level.LevelName = name;
    level.LevelObject = Make(name, levelsRoot);
    level.LevelBrief = RaceMode() ? kBriefing : kFreeFlightBriefing;
    level.PrimaryPlayer.PlayerIndex = 0;
    level.PrimaryPlayer.SpawnPoint = SpawnPoint(name + " Spawn", course);
    Records::ObjectivesInfo objective;
    objective.Instruction = kObjective;
    level.Objectives.push_back(objective);
    level.EnableTimer = false;
    // The countdown as the level's time, with its seconds part in 1..60.
    const int total = std::max(1, static_cast<int>(countdown));
    level.Minutes = std::min(60, (total - 1) / 60);
    level.Seconds = std::clamp(total - level.Minutes * 60, 1, 60);
    level.LevelObject->AddComponent<LevelClock>([&](LevelClock& c) {
        c.timer = timer;
        c.seconds = static_cast<float>(level.Minutes * 60 + level.Seconds);
    });
    level.EnableRewards = true;
    Records::RewardData coins;
    coins.RewardType = Records::CurrencyTypes::Coins;
    coins.RewardConditions.push_back({{0.0f, 100.0f}, kLevelReward});
    level.LevelRewards.push_back(coins);
    return level;
}

// The controller's scene data: panels, one player per selectable pilot (all fly the one racer,
// which shows the chosen pilot's jet pack), the playable levels on this course and the survival
// level, the delays and the scenes the end buttons go to.
void WireController(KLW_GameController* gc, const Records::GamePlayUI& kit,
                    const CourseData& course, GameObject* racer, GameObject* controls,
                    Timer* timer) {
    gc->Interface = kit;
    gc->PreviousScene = Scenes::MainMenu;
    gc->NextScene = Scenes::GamePlay;
    gc->EnableLoadingScreen = true;
    gc->ModeType = ZelvikInteractive::Kilnworks::Generic::GameMode::LevelMode;
    gc->StartLevel = 1;
    gc->EnableBriefing = true;
    gc->EnableSurvivalBriefing = true;
    gc->EnableReason = true;
    gc->Reasons.push_back({nullptr, kRaceOverReason});
    gc->GameWinDelay = kWinPanelDelay;
    gc->GameLooseDelay = kLosePanelDelay;
    const size_t pilots = std::max<size_t>(1, course.jetpackColors.size());
    for (size_t i = 0; i < pilots; ++i)
        gc->Players.push_back({racer, controls->GetComponent<CanvasGroup>()});
    GameObject* levels = Make("Levels");
    const int playable =
        std::max(1, ZelvikGames::Kilnworks::Settings::KLWSettings::GetPlayableLevels());
    for (int k = 1; k <= playable; ++k)
        gc->Levels.push_back(RaceLevel("Level " + std::to_string(k), &levels->transform(), course,
                                       app::LevelCountdown(course.countdown, k), timer));
    gc->SurvivalLevel =
        RaceLevel("Survival", &levels->transform(), course, course.countdown, timer);
}

Timer* BuildTimer(const CourseData& course, Text* text) {
    return Make("Timer")->AddComponent<Timer>([&](Timer& t) {
        t.timeValue = course.countdown;
        t.timerText = text;
    });
}

// The flight on the player's racer, keyboard first (a device switches to the touch panel).
void AddFlight(const PlayerParts& player, const CourseData& course, VirtualCamera* follow,
               GameObject* controls) {
    player.root->AddComponent<InputManager>([&](InputManager& im) {
        im.MainCamera = follow;
        im.CurrentControls = InputManager::Controls::PC;
        im.ControlsPanel = controls;
        im.Velocity = course.player.velocity;
        im.TiltSpeed = course.player.tiltSpeed;
        im.Particles.assign(player.flames.begin(), player.flames.end());
    });
}

// The parts the race manager is wired to.
struct RaceParts {
    CourseParts course;
    PlayerParts player;
    Rivals rivals;
    std::vector<Transform*> racers;  // the player first
    Hud hud;
    Transform* standings = nullptr;
    Timer* timer = nullptr;
};

void BuildRaceManager(const CourseData& course, const RaceParts& p) {
    // Hidden outside race mode: the rivals and their paths, the place and the countdown.
    std::vector<GameObject*> raceOnly{p.rivals.pathsRoot};
    for (Transform* rival : p.rivals.racers) raceOnly.push_back(&rival->gameObject());
    raceOnly.insert(raceOnly.end(), {&p.hud.position->gameObject(), &p.timer->gameObject(),
                                     &p.hud.timer->gameObject()});

    GameObject* managerGo = Make("Race Manager");
    auto* gm = managerGo->AddComponent<TheGameManager>([&](TheGameManager& m) {
        // One gate record per gate, in the order racers meet them.
        m.P_Triggers.assign(course.gates.size(), PositionTriggers{});
        m.Checkpoints.assign(p.course.checkpoints.begin(), p.course.checkpoints.end());
        m.ThePlayer = p.player.root->GetComponent<Player>();
        m.Confetti1 = &p.course.confetti[0]->transform();
        m.Confetti2 = &p.course.confetti[1]->transform();
        m.Timer = &p.timer->transform();
        m.PositionPlacements = p.standings;
        m.Endpts.assign(p.course.endpts.begin(), p.course.endpts.end());
        m.Jetpacks.assign(p.player.jetpacks.begin(), p.player.jetpacks.end());
        m.Players.assign(p.racers.begin(), p.racers.end());
        m.CoinsText = p.hud.coins;
        m.SpeedText = p.hud.speed;
        m.PositionText = p.hud.position;
        m.CheckpointText = p.hud.checkpoint;
        m.WinPostText = p.hud.winPost;
        m.NosFillBar = p.hud.boost;
        m.RaceModeObj.assign(raceOnly.begin(), raceOnly.end());
    });
    p.timer->OnTimerEnd.Add(gm, &TheGameManager::OnTimerEnd);

    if (p.course.endpts.size() < p.racers.size())
        Log::Error("The course has " + std::to_string(p.course.endpts.size()) + " end points for " +
                   std::to_string(p.racers.size()) + " racers");
}

}  // namespace

float LevelCountdown(float courseCountdown, int level) {
    // Each level after the first takes 6 s off the clock, down to 60 % of the course's time.
    return std::max(courseCountdown * 0.6f,
                    courseCountdown - 6.0f * static_cast<float>(std::max(0, level - 1)));
}

glm::vec4 SuitColor(int pilot) {
    // clang-format off
    static constexpr glm::vec4 kSuits[] = {
        {0.95f, 0.62f, 0.42f, 1.0f},  // Ember
        {0.42f, 0.62f, 0.95f, 1.0f},  // Cobalt
        {0.95f, 0.84f, 0.38f, 1.0f},  // Aurum
    };
    // clang-format on
    if (pilot < 1 || pilot > static_cast<int>(std::size(kSuits))) return {0.92f, 0.92f, 0.95f, 1};
    return kSuits[pilot - 1];
}

void BuildRaceScene(const CourseData& course) {
    RaceParts p;
    KLW_GameController* gc = BuildGameController();
    p.course = BuildCourse(course);
    p.player = BuildPlayer(course);
    p.rivals = BuildRivals(course);
    p.racers = {&p.player.root->transform()};
    // Free flight has no rivals: they are hidden and left out of the standings.
    if (RaceMode()) p.racers.insert(p.racers.end(), p.rivals.racers.begin(), p.rivals.racers.end());
    VirtualCamera* follow = BuildCameras(p.player.root);
    Transform* canvas = BuildCanvas();
    // Everything but the revive offer's full-screen cover keeps clear of the banner.
    Transform* ui = layout::BuildSafeArea(canvas);
    p.hud = BuildHud(ui, course, p.racers.size());
    p.standings = BuildStandings(ui, p.racers.size());
    GameObject* controls = BuildControls(ui);
    Records::GamePlayUI kit;
    BuildKitHud(ui, kit);
    BuildInfo(ui);
    BuildAdInterval(ui);
    BuildPauseButton(ui, gc);
    BuildRevive(canvas, p.player.root);
    BuildEndPanels(ui, gc, kit);
    BuildBriefing(ui, gc, kit);
    BuildPauseScreen(ui, gc, kit);
    // A device's touch controls go under whichever end panel shows.
    controls->AddComponent<layout::HideUnder>([&](layout::HideUnder& h) {
        h.target = &controls->transform().Find("Touch Controls")->gameObject();
        for (const Handle<GameObject>* panel :
             {&kit.LevelComplete, &kit.GameComplete, &kit.LevelFailed})
            h.covers.push_back(*panel);
    });
    p.timer = BuildTimer(course, p.hud.timer);
    AddFlight(p.player, course, follow, controls);
    BuildRaceManager(course, p);
    WireController(gc, kit, course, p.player.root, controls, p.timer);
}

void RegisterRaceScene(std::string coursePath) {
    SceneManager::Register(kRaceScene, [coursePath] {
        std::vector<std::string> problems;
        if (auto course = LoadCourse(coursePath, &problems))
            BuildRaceScene(*course);
        else
            BuildRefusedCourse(coursePath, problems);
    });
}

}  // namespace app

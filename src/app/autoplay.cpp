#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/menu_scenes.h"
#include "app/race_scene.h"
#include "app/refused_course.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/native/ad_surface.h"
#include "engine/ui/ui.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_data.h"
#include "race/autopilot.h"
#include "race/player.h"
#include "race/player_reviver.h"
#include "race/the_game_manager.h"
#include "race/timer.h"

namespace app {
using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_GameController;
using ZelvikGames::Kilnworks::KLW_SaveSystem;
using ZelvikGames::Kilnworks::SaveData;

namespace {
// What the stand-ins' full-screen ads did on screen since the world began.
void NoteFullScreenAds(RaceResult& r) {
    const AdSurface& surface = AdSurface::current();
    r.fullScreenAds = surface.panelsShown();
    r.maxFullScreenAdsAtOnce = surface.mostPanelsAtOnce();
}

// Frames allowed for the race to come up, from the splash and its faded scene changes.
constexpr int kSceneFrames = 1200;

// Game seconds the end routine takes from the win panel to its rewards panel.
constexpr double kRewardsWait = 2.0;

int Coins() {
    return SaveData::Instance ? SaveData::Instance->Coins : 0;
}

bool Shown(const Handle<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

bool WinShown(const KLW_GameController& gc) {
    return Shown(gc.Interface.LevelComplete) || Shown(gc.Interface.GameComplete);
}

using ZelvikInteractive::Kilnworks::Generic::Scenes;

std::string RowText(Transform* row, int child) {
    if (child >= row->childCount()) return {};
    Text* t = row->GetChild(child)->gameObject().GetComponent<Text>();
    return t ? t->text : std::string();
}

// The rows of the standings table that show, as a person reads them.
std::vector<Standing> ReadStandings(const TheGameManager& gm) {
    std::vector<Standing> out;
    Transform* table = gm.PositionPlacements.Get();
    if (!table || !table->gameObject().activeInHierarchy()) return out;
    for (int i = 0; i < table->childCount(); ++i) {
        Transform* row = table->GetChild(i);
        const std::string name = RowText(row, 1);
        if (!row->gameObject().activeInHierarchy() || name.empty()) continue;
        out.push_back({name, std::atoi(RowText(row, 0).c_str()), RowText(row, 3)});
    }
    return out;
}

// Pointer ids of the runner's fingers on the menus' buttons and on a test ad's close button,
// apart from the autopilot's.
constexpr int kMenuFinger = 42;
constexpr int kAdFinger = 60;
static_assert(kAdFinger > Autopilot::kFinger + 6);

// The scenes a run passes, each time one becomes the active scene.
class ScreenLog {
  public:
    void Note() {
        const std::string name = SceneManager::GetActiveScene().name();
        if (!name.empty() && (screens.empty() || screens.back() != name)) {
            screens.push_back(name);
            ++changes;
        }
    }
    std::vector<std::string> screens;
    int changes = 0;
};

// An active, interactable button of that name under `root` (or anywhere when null) that a
// touch on its centre would reach now: nothing covers it.
Button* Reachable(const std::string& name, GameObject* root = nullptr) {
    Button* found = nullptr;
    auto look = [&](Button* b) {
        if (!found && b->gameObject().name() == name && b->gameObject().activeInHierarchy() &&
            b->IsInteractable())
            found = b;
    };
    if (root)
        for (Button* b : root->GetComponentsInChildren<Button>()) look(b);
    else
        for (Button* b : FindObjectsOfType<Button>()) look(b);
    if (!found) return nullptr;
    RectTransform* rect = RectTransform::Of(found->gameObject());
    if (!rect) return nullptr;
    GameObject* top = EventSystem::current().RaycastTop(rect->worldRect().center());
    // The label on the button lets touches through, so the top target is the button itself.
    return top == &found->gameObject() ? found : nullptr;
}

// A tap as a finger gives it: down on one frame, up on the next, at the button's centre.
void Tap(World& world, Button& button) {
    const glm::vec2 at = RectTransform::Of(button.gameObject())->worldRect().center();
    EventSystem::current().PointerDown(kMenuFinger, at);
    world.Tick();
    EventSystem::current().PointerUp(kMenuFinger, at);
    world.Tick();
}

// The race countdown as the screen shows it ("MM:SS"), in seconds; -1 without one.
int ShownCountdown(const Handle<TheGameManager>& manager) {
    const Transform* t = manager ? manager->Timer.Get() : nullptr;
    const ::Timer* timer = t ? t->gameObject().GetComponent<::Timer>() : nullptr;
    const Text* text = timer ? timer->timerText.Get() : nullptr;
    int minutes = 0;
    int seconds = 0;
    if (!text || std::sscanf(text->text.c_str(), "%d:%d", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
}

// What the player sees of the race's holds, frame by frame: how far the countdown went down
// while the briefing, the pause screen, the revive offer or a full-screen ad stayed up.
struct HoldWatch {
    Handle<KLW_GameController> controller;
    Handle<TheGameManager> manager;
    Handle<Player> racer;
    int seconds = 0;
    bool held = false;
    int clock = -1;

    bool Held() const {
        if (!AdSurface::current().panels().empty()) return true;
        if (const KLW_GameController* gc = controller.Get())
            if (Shown(gc->Interface.LevelBrief) || Shown(gc->Interface.PauseScreen)) return true;
        Player* p = racer.Get();
        const PlayerReviver* reviver = p ? p->GetComponent<PlayerReviver>() : nullptr;
        return reviver && Shown(reviver->revivePanel);
    }
    void Before() {
        held = Held();
        clock = ShownCountdown(manager);
    }
    void After() {
        if (!held || !Held()) return;
        const int now = ShownCountdown(manager);
        if (clock >= 0 && now >= 0 && now < clock) seconds += clock - now;
    }
};

// The buttons pressed on each screen before the race, in order.
std::vector<std::string> StepsOf(const std::string& scene) {
    if (scene == ToString(Scenes::MainMenu)) return {kPlayButton, kRaceModeButton};
    if (scene == ToString(Scenes::LevelSelection)) return {kNextButton};
    if (scene == ToString(Scenes::PlayerSelection)) return {kPlayLevelButton};
    return {};
}
}  // namespace

void ScreenPilot::Frame() {
    const std::string now = SceneManager::GetActiveScene().name();
    const std::vector<std::string> steps = StepsOf(now);
    // The finger that went down last frame comes up where it went down: that is the tap. It
    // counts only when the button is still under it, so a missed one is tried again.
    if (down_) {
        Button* b = now == scene_ && step_ < steps.size() ? Reachable(steps[step_]) : nullptr;
        const bool landed = b && RectTransform::Of(b->gameObject())->worldRect().center() == at_;
        EventSystem::current().PointerUp(kMenuFinger, at_);
        down_ = false;
        if (landed) ++step_;
        if (now == scene_) return;
    }
    if (now != scene_) {
        scene_ = now;
        step_ = 0;
        still_ = false;
    }
    if (step_ >= steps.size()) return;
    Button* b = Reachable(steps[step_]);
    if (!b) {
        still_ = false;
        return;
    }
    // A button still sliding in would move away from under the finger: it is pressed once it
    // stood in one place for a frame.
    const glm::vec2 at = RectTransform::Of(b->gameObject())->worldRect().center();
    if (!still_ || at != last_) {
        last_ = at;
        still_ = true;
        return;
    }
    at_ = at;
    EventSystem::current().PointerDown(kMenuFinger, at_);
    down_ = true;
}

void AdCloser::Frame() {
    if (down_) {
        EventSystem::current().PointerUp(kAdFinger, at_);
        down_ = false;
        return;
    }
    const AdSurface& surface = AdSurface::current();
    if (surface.panels().empty() || surface.TopElapsed() < surface.panels().back().panel.duration)
        return;
    Button* close = Reachable(AdSurface::kCloseButton);
    if (!close) return;
    at_ = RectTransform::Of(close->gameObject())->worldRect().center();
    EventSystem::current().PointerDown(kAdFinger, at_);
    down_ = true;
}

std::string RaceResult::ToJson() const {
    nlohmann::ordered_json j;
    j["place"] = place;
    j["time"] = std::round(time * 1000.0) / 1000.0;
    j["coins"] = coins;
    j["checkpoints"] = checkpoints;
    j["crashes"] = crashes;
    j["revives"] = revives;
    j["finished"] = finished;
    j["won"] = won;
    j["rewards"] = rewards;
    j["saved"] = saved;
    j["clockUnderHold"] = clockUnderHold;
    j["screens"] = screens;
    j["fullScreenAds"] = fullScreenAds;
    j["maxFullScreenAdsAtOnce"] = maxFullScreenAdsAtOnce;
    j["standings"] = nlohmann::ordered_json::array();
    for (const Standing& s : standings)
        j["standings"].push_back({{"name", s.name}, {"place", s.place}, {"time", s.time}});
    return j.dump();
}

void UseAutopilot() {
    Input::SetSource(std::make_unique<Autopilot>());
}

RaceResult FlyRace(World& world, double limitSeconds) {
    RaceResult r;
    const double start = Time::unscaledTime();
    auto over = [&] {
        return Time::unscaledTime() - start >= limitSeconds || world.QuitRequested();
    };
    // A scene load asked for happens at the end of a frame: until then an earlier race may stand.
    world.Tick();
    const auto refused = [] { return FindObjectOfType<RefusedCourse>(); };
    for (int i = 0; i < kSceneFrames && !TheGameManager::Instance() && !refused() && !over(); ++i)
        world.Tick();
    if (RefusedCourse* course = refused()) {
        r.courseRefused = true;
        r.course = course->coursePath;
        r.courseProblems = course->problems;
        r.simulatedSeconds = Time::unscaledTime() - start;
        return r;
    }
    TheGameManager* gm = TheGameManager::Instance();
    Player* player = gm ? dynamic_cast<Player*>(gm->ThePlayer.Get()) : nullptr;
    if (!player) {
        Log::Error("Autoplay: no race with a player racer in the scene");
        r.simulatedSeconds = Time::unscaledTime() - start;
        return r;
    }
    Handle<Player> racer(player);
    Handle<KLW_GameController> controller(FindObjectOfType<KLW_GameController>());
    Handle<TheGameManager> manager(gm);
    world.Tick();  // the first frame takes the coins that the scene's start-up loaded
    const int coinsBefore = Coins();
    bool wasDead = player->isDead;
    auto lost = [] {
        return GameManager::Instance().CurrentGameState == GameManager::GameState::GameLoose;
    };
    HoldWatch watch{controller, manager, racer};
    while (!over() && racer && !racer->HasFinished() && !lost()) {
        watch.Before();
        world.Tick();
        watch.After();
        if (!racer) break;
        if (racer->isDead && !wasDead) ++r.crashes;
        if (!racer->isDead && wasDead) ++r.revives;
        wasDead = racer->isDead;
    }
    if (racer && racer->HasFinished()) {
        // The standings come 3 s after the finish, the kit's win panel after them.
        while (!over() && manager && manager->PositionPlacements &&
               !manager->PositionPlacements->gameObject().activeSelf())
            world.Tick();
        while (!over() && controller && !WinShown(*controller)) world.Tick();
        const double shown = Time::time();
        while (!over() && controller && !Shown(controller->Interface.RewardsPanel) &&
               Time::time() - shown < kRewardsWait)
            world.Tick();
    } else if (lost()) {
        while (!over() && controller && !Shown(controller->Interface.LevelFailed)) world.Tick();
    }
    r.simulatedSeconds = Time::unscaledTime() - start;
    if (!racer || !manager) return r;
    r.finished = racer->HasFinished();
    r.ended = r.finished || lost();
    r.place = racer->Data.position;
    r.time = racer->SW.Elapsed().totalSeconds;
    r.coins = Coins() - coinsBefore;
    if (controller) {
        r.won = WinShown(*controller);
        if (r.won && Shown(controller->Interface.RewardsPanel))
            for (const Handle<Text>& text : controller->Interface.RewardsText)
                if (text) r.rewards.push_back(std::atoi(text->text.c_str()));
    }
    r.checkpoints = manager->CurrentCheckpoint + (r.finished ? 1 : 0);
    r.standings = ReadStandings(*manager);
    r.saved = KLW_SaveSystem::LastSaveSucceeded();
    r.clockUnderHold = watch.seconds;
    NoteFullScreenAds(r);
    return r;
}

}  // namespace app

namespace app {

RaceResult PlayGame(World& world, double limitSeconds, bool takeEndPanel) {
    const double start = Time::unscaledTime();
    auto over = [&] {
        return Time::unscaledTime() - start >= limitSeconds || world.QuitRequested();
    };
    ScreenLog log;
    log.Note();
    // The menus, pressed in order until the race is up.
    ScreenPilot pilot;
    while (!over() && !TheGameManager::Instance() && !FindObjectOfType<RefusedCourse>()) {
        world.Tick();
        log.Note();
        pilot.Frame();
    }
    RaceResult r = FlyRace(world, std::max(0.0, limitSeconds - (Time::unscaledTime() - start)));
    log.Note();
    // The end panel's way on: next after a win, the menu after a loss; then the screen it leads
    // to, past the loading scene, and a race there only once it is up.
    KLW_GameController* gc = takeEndPanel ? FindObjectOfType<KLW_GameController>() : nullptr;
    if (gc && r.ended) {
        const bool next = Shown(gc->Interface.LevelComplete);
        Handle<GameObject> panel = next                                ? gc->Interface.LevelComplete
                                   : Shown(gc->Interface.GameComplete) ? gc->Interface.GameComplete
                                                                       : gc->Interface.LevelFailed;
        const std::string choice = next ? "Next Button" : "Menu Button";
        const std::string loading = ToString(Scenes::LoadingScreen);
        const int before = log.changes;
        bool tapped = false;
        while (!over()) {
            if (!tapped && panel)
                if (Button* b = Reachable(choice, panel.Get())) {
                    Tap(world, *b);
                    tapped = true;
                }
            world.Tick();
            log.Note();
            const std::string now = SceneManager::GetActiveScene().name();
            if (log.changes > before && now != loading &&
                (now != kRaceScene || TheGameManager::Instance()))
                break;
        }
    }
    r.screens = log.screens;
    r.simulatedSeconds = Time::unscaledTime() - start;
    NoteFullScreenAds(r);
    return r;
}

}  // namespace app

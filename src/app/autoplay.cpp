#include "app/autoplay.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/refused_course.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "kilnworks/game_manager.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/klw_save_system.h"
#include "kilnworks/save_data.h"
#include "race/autopilot.h"
#include "race/player.h"
#include "race/the_game_manager.h"

namespace app {
using namespace engine;
using ZelvikGames::Kilnworks::GameManager;
using ZelvikGames::Kilnworks::KLW_GameController;
using ZelvikGames::Kilnworks::KLW_SaveSystem;
using ZelvikGames::Kilnworks::SaveData;

namespace {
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
}  // namespace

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
    Player* player = gm ? gm->ThePlayer.Get() : nullptr;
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
    while (!over() && racer && !racer->HasFinished() && !lost()) {
        world.Tick();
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
    r.saved = KLW_SaveSystem::LastSaveSucceeded();
    return r;
}

}  // namespace app

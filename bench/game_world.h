#pragma once
// The headless game as the benchmarks run it: a fresh data folder and save record per run, a
// world on the virtual clock with the game's scenes and templates, the timing loop over such
// runs, and the peak memory figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_scenes.h"
#include "app/race_scene.h"
#include "closed_port.h"
#include "engine/engine.h"
#include "kilnworks/save_data.h"
#include "shared/shared_base_classes.h"
#include "support/bench_support.h"

namespace bench {

inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One run's world; the data folder starts empty, no save record is loaded, and the folder is
// removed with the world. The start-up's project request goes to a closed loopback port of the
// program's own, whatever listens on the default address.
class GameWorld {
  public:
    explicit GameWorld(const std::string& folder) : dataDir_(folder) {
        ZelvikGames::Kilnworks::SaveData::Instance.reset();
        world_ =
            std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
        world_->app().persistentDataPath = dataDir_.path().string();
        ZelvikGames::Shared::SharedConstants::CORE_URL = test_support::ClosedPortUrl();
        app::RegisterGameScenes();
        app::RegisterGameTemplates();
        app::RegisterRaceScene();
    }
    ~GameWorld() {
        world_->Quit();
        world_.reset();
        ZelvikGames::Kilnworks::SaveData::Instance.reset();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    engine::World& world() { return *world_; }

  private:
    TempFolder dataDir_;
    std::unique_ptr<engine::World> world_;
};

// Calls run(game) in a fresh GameWorld once per iteration; the wall seconds of all of them, each
// world's making and teardown included.
template <class Run>
double TimeRuns(benchmark::State& state, const std::string& folder, Run&& run) {
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            GameWorld game(folder);
            run(game);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return wall;
}

}  // namespace bench

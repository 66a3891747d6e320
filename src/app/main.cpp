#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ad_kit_check.h"
#include "app/autoplay.h"
#include "app/fly_test_scene.h"
#include "app/game_scenes.h"
#include "app/kilnworks_demo.h"
#include "app/race_scene.h"
#include "app/sample_scene.h"
#include "app/tidewell_demo_scene.h"
#include "app/windowed_front_end.h"
#include "engine/engine.h"
#include "kilnworks/generic_enums.h"
#include "sdk/stand_in.h"
#include "shared/shared_base_classes.h"

namespace {

// Game seconds an autoplay race may take before it counts as stuck.
constexpr double kAutoplayLimit = 600.0;
// A plain headless run has no window and no player, so it stops by itself unless --frames or
// --seconds says otherwise: long enough for the sample's countdowns and its scene change.
constexpr double kHeadlessDefaultSeconds = 4.5;
// Headless frames are this long on the virtual clock.
constexpr double kHeadlessFrame = 1.0 / 60.0;

// Exit codes, as the README lists them.
enum ExitCode : int {
    kExitOk = 0,              // ran; with --autoplay: the race ended and its result was saved
    kExitTimedOut = 1,        // --autoplay: the race did not end within the time allowed
    kExitBadCommandLine = 2,  // a refused option, or a scene that would not load
    kExitNoWindow = 3,        // --screenshot without a window
    kExitNoScreenshot = 4,    // --screenshot could not write the file
    kExitUnsaved = 5,         // --autoplay: the race ended but its result was not saved
    kExitCourseRefused = 6,   // --autoplay: the course was refused, there was no race
};

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
    bool device = false;
    bool autoplay = false;
    std::string sdkConfig;
    std::optional<uint64_t> seed;
    std::string backendUrl;
};

// The scenes a person may start in, as registered by SetUp.
std::vector<std::string> KnownScenes() {
    using ZelvikInteractive::Kilnworks::Generic::Scenes;
    std::vector<std::string> names = {app::kRaceScene,         app::kFlyTestScene,
                                      app::kSampleScene,       app::kAdKitCheckScene,
                                      app::kTidewellDemoScene, app::kKilnworksDemoScene};
    for (Scenes s : {Scenes::SplashScreen, Scenes::LoadingScreen, Scenes::MainMenu,
                     Scenes::LevelSelection, Scenes::PlayerSelection})
        names.push_back(ZelvikInteractive::Kilnworks::Generic::ToString(s));
    return names;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ", ") + i;
    return out;
}

// Validators that say, in words, what the option takes and what it was given. CLI11 puts the
// option's name in front.
CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            char* end = nullptr;
            errno = 0;
            const long long n = std::strtoll(v.c_str(), &end, 10);
            if (!v.empty() && *end == '\0' && errno == 0 && n >= 1 && n <= INT32_MAX) return {};
            return "expects a whole number of frames from 1 to 2147483647 (such as 600), not '" +
                   v + "'";
        },
        "");
}

CLI::Validator SecondCount() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            char* end = nullptr;
            errno = 0;
            const double d = std::strtod(v.c_str(), &end);
            if (!v.empty() && *end == '\0' && errno == 0 && std::isfinite(d) && d > 0) return {};
            return "expects a number of seconds above 0 (such as 30 or 0.5), not '" + v + "'";
        },
        "");
}

CLI::Validator SceneName() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            const auto names = KnownScenes();
            if (std::find(names.begin(), names.end(), v) != names.end()) return {};
            return "expects one of the scenes " + Joined(names) + ", not '" + v + "'";
        },
        "");
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            errno = 0;
            const bool digits =
                !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            if (digits) std::strtoull(v.c_str(), nullptr, 10);
            if (digits && errno == 0) return {};
            return "expects a whole number of 0 or more that fits in 64 bits (such as 7), not '" +
                   v + "'";
        },
        "");
}

// "0.5 s", "600 s": as many digits as the number has.
std::string SecondsText(double s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

void SetUp(engine::World& world, const Options& o) {
    auto& app = world.app();
    app.version = SKYRUNNER_VERSION;
    app.headless = o.headless;
    app.device = o.device;
    if (!o.dataDir.empty()) app.persistentDataPath = o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(app.persistentDataPath, ec);
    app::RegisterSampleScenes();
    app::RegisterGameScenes();
    app::RegisterGameTemplates();
    app::RegisterRaceScene();
    app::RegisterFlyTestScene();
    app::RegisterAdKitCheckScene();
    app::RegisterTidewellDemoScene();
    app::RegisterKilnworksDemoScene();
    // The outside services' stand-ins: the packaged behaviour, then the one asked for.
    sdk::StandInConfig& standIns = sdk::StandInConfig::Get();
    standIns.LoadPackaged();
    if (!o.sdkConfig.empty()) standIns.LoadFile(o.sdkConfig);
    if (o.seed) standIns.SetSeed(*o.seed);
    // The backend's base address: the option, else the environment, else the built-in one.
    using ZelvikGames::Shared::SharedConstants;
    if (!o.backendUrl.empty())
        SharedConstants::CORE_URL = o.backendUrl;
    else if (const char* env = std::getenv("SKYRUNNER_BACKEND_URL"); env && *env)
        SharedConstants::CORE_URL = env;
}

std::string StartSceneName() {
    return ToString(ZelvikInteractive::Kilnworks::Generic::Scenes::SplashScreen);
}

bool StartScene(const Options& o) {
    // The game starts at its splash unless a scene is asked for.
    return engine::SceneManager::LoadScene(o.scene.empty() ? StartSceneName() : o.scene);
}

void Report() {
    std::printf("skyrunner: ran %d frames, %.2f s of game time\n", engine::Time::frameCount(),
                static_cast<double>(engine::Time::time()));
    // The sample scene tells what it did; the game's scenes speak for themselves.
    if (const std::string sample = app::SampleReport(); !sample.empty())
        std::printf("skyrunner: %s\n", sample.c_str());
}

int RunHeadless(const Options& o) {
    engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    SetUp(world, o);
    if (!StartScene(o)) return kExitBadCommandLine;
    if (o.autoplay) {
        app::UseAutopilot();
        double limit = o.seconds.value_or(kAutoplayLimit);
        if (o.frames) limit = std::min(limit, *o.frames * kHeadlessFrame);
        // From the splash the whole game is played; a race scene asked for is flown on its own.
        const bool wholeGame = o.scene.empty() || o.scene == StartSceneName();
        const app::RaceResult result =
            wholeGame ? app::PlayGame(world, limit) : app::FlyRace(world, limit);
        world.Quit();
        if (result.courseRefused) {
            std::fprintf(stderr, "skyrunner: the course '%s' was refused, so there is no race:\n",
                         result.course.c_str());
            for (const auto& p : result.courseProblems) std::fprintf(stderr, "  - %s\n", p.c_str());
            return kExitCourseRefused;
        }
        std::printf("%s\n", result.ToJson().c_str());
        if (!result.ended) {
            if (o.frames && *o.frames * kHeadlessFrame <= limit)
                std::fprintf(stderr,
                             "skyrunner: the race did not end within %d frames (%s of simulated "
                             "time)\n",
                             *o.frames, SecondsText(limit).c_str());
            else
                std::fprintf(stderr,
                             "skyrunner: the race did not end within %s of simulated time\n",
                             SecondsText(limit).c_str());
            return kExitTimedOut;
        }
        if (!result.saved) {
            std::fprintf(stderr,
                         "skyrunner: the race ended but its result could not be saved (the log "
                         "says why)\n");
            return kExitUnsaved;
        }
        return kExitOk;
    }
    // The ad-kit check quits by itself once every format had its outcome.
    const double headlessDefault =
        o.scene == app::kAdKitCheckScene ? kAutoplayLimit : kHeadlessDefaultSeconds;
    const double limitSeconds = o.seconds.value_or(o.frames ? 1e12 : headlessDefault);
    const int limitFrames = o.frames.value_or(INT32_MAX);
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        world.Tick();
        if (world.QuitRequested()) break;
    }
    world.Quit();
    Report();
    return 0;
}

int RunWindowed(const Options& o) {
    // A screenshot run is reproducible: it steps the virtual clock like a headless one.
    const bool fixedClock = !o.screenshot.empty();
    std::unique_ptr<engine::Clock> clock;
    if (fixedClock)
        clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<engine::RealClock>();
    engine::World world(std::move(clock));
    SetUp(world, o);
    std::string error;
    auto frontEnd = app::OpenWindowedFrontEnd(engine::Application::productName(), 1280, 720, error);
    if (!frontEnd || !frontEnd->Ok()) {
        std::fprintf(stderr, "skyrunner: no window (%s); running headless\n",
                     frontEnd ? frontEnd->Error().c_str() : error.c_str());
        return -1;
    }
    frontEnd->FitScreen();
    if (o.autoplay)
        app::UseAutopilot();
    else
        frontEnd->UseWindowInput();
    if (!StartScene(o)) return kExitBadCommandLine;
    const int limitFrames = o.frames.value_or(INT32_MAX);
    const double limitSeconds = o.seconds.value_or(1e12);
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    // Windowed autoplay from the splash taps its way through the screens as headless does.
    std::optional<app::ScreenPilot> pilot;
    if (o.autoplay && (o.scene.empty() || o.scene == StartSceneName())) pilot.emplace();
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        if (!frontEnd->PumpEvents()) break;
        world.Tick();
        if (pilot) pilot->Frame();
        if (world.QuitRequested()) break;
        frontEnd->Render(world);
        if (!o.screenshot.empty() && i + 1 == limitFrames) {
            if (!frontEnd->Screenshot(o.screenshot)) {
                std::fprintf(stderr, "skyrunner: could not write %s\n", o.screenshot.c_str());
                return kExitNoScreenshot;
            }
            std::printf("skyrunner: screenshot written to %s\n", o.screenshot.c_str());
        }
        frontEnd->Present();
        // Pace to the target rate where vsync does not.
        if (!frontEnd->vsync() && !fixedClock) {
            next += std::chrono::microseconds(1000000 /
                                              std::max(1, engine::Application::targetFrameRate()));
            std::this_thread::sleep_until(next);
        }
    }
    world.Quit();
    Report();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Skyrunner: a jet-suit racing game"};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
    cli.add_option("--frames", o.frames, "Stop after this many frames")
        ->check(FrameCount())
        ->type_name("N");
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of play")
        ->check(SecondCount())
        ->type_name("S");
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (default: XDG data folder)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one")
        ->check(SceneName())
        ->type_name("NAME");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames) to this PNG");
    cli.add_flag("--device", o.device, "Behave as a phone (touch controls forced)");
    cli.add_flag(
        "--autoplay", o.autoplay,
        "Play by itself: from the splash through the screens (or from the --scene) to a race "
        "flown by an autopilot, then print its result");
    cli.add_option("--sdk-config", o.sdkConfig,
                   "Behaviour of the outside services' stand-ins (default: the packaged one)")
        ->type_name("FILE");
    cli.add_option("--seed", o.seed, "Seed of the stand-ins' random outcomes")
        ->check(SeedNumber())
        ->type_name("N");
    cli.add_option("--backend-url", o.backendUrl,
                   "Base address of the backend (default: $SKYRUNNER_BACKEND_URL, else " +
                       ZelvikGames::Shared::SharedConstants::CORE_URL + ")")
        ->type_name("URL");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        std::string message = e.what();
        // CLI11 words a missing value as "--frames: 1 required INT:N missing".
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
            const std::string name = message.substr(0, message.find(':'));
            if (const CLI::Option* opt = cli.get_option_no_throw(name))
                message = name + " needs a value (" + opt->get_type_name() +
                          "): " + opt->get_description();
        }
        std::fprintf(stderr, "skyrunner: %s\nRun skyrunner --help for every option.\n",
                     message.c_str());
        return kExitBadCommandLine;
    }

    if (!o.screenshot.empty()) {
        if (o.headless) {
            std::fprintf(stderr, "skyrunner: --screenshot needs a window; drop --headless\n");
            return kExitBadCommandLine;
        }
        if (!o.frames) o.frames = 60;
    }
    if (!o.headless) {
        const int rc = RunWindowed(o);
        if (rc >= 0) return rc;
        if (!o.screenshot.empty()) return kExitNoWindow;
        o.headless = true;
    }
    return RunHeadless(o);
}

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
#include "engine/io/files.h"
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
    kExitOk = 0,               // ran; with --autoplay: the race ended and its result was saved
    kExitTimedOut = 1,         // --autoplay: the race did not end within the time allowed
    kExitBadCommandLine = 2,   // a refused option, or a scene that would not load
    kExitNoWindow = 3,         // --screenshot without a window
    kExitNoScreenshot = 4,     // --screenshot could not write the file
    kExitUnsaved = 5,          // --autoplay: the race ended but its result was not saved
    kExitCourseRefused = 6,    // --autoplay: the course was refused, there was no race
    kExitDataFolderInUse = 7,  // another running game holds the data folder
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
// Decimal digits only: no sign, spaces, hex or exponent.
bool AllDigits(std::string_view v) {
    return !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
}

CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            char* end = nullptr;
            errno = 0;
            const long long n = AllDigits(v) ? std::strtoll(v.c_str(), &end, 10) : 0;
            if (AllDigits(v) && errno == 0 && n >= 1 && n <= INT32_MAX) return {};
            return "expects a whole number of frames from 1 to 2147483647 (such as 600), not '" +
                   v + "'";
        },
        "");
}

CLI::Validator SecondCount() {
    return CLI::Validator(
        [](std::string& v) -> std::string {
            // Digits with an optional fraction, the forms --frames takes and a decimal point.
            const size_t point = v.find('.');
            const bool decimal =
                point == std::string::npos
                    ? AllDigits(v)
                    : (AllDigits(v.substr(0, point)) || point == 0) &&
                          (AllDigits(v.substr(point + 1)) || point + 1 == v.size()) && v != ".";
            errno = 0;
            const double d = decimal ? std::strtod(v.c_str(), nullptr) : 0;
            if (decimal && errno == 0 && std::isfinite(d) && d > 0) return {};
            return "expects a number of seconds above 0 (such as 30 or 0.5), not '" + v + "'";
        },
        "");
}

CLI::Validator NotEmpty(const char* what) {
    return CLI::Validator(
        [what](std::string& v) -> std::string {
            if (!v.empty()) return {};
            return std::string("expects ") + what + ", not an empty value";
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

std::string NeedsValue(const CLI::Option& opt) {
    return opt.get_name() + " needs a value (" + opt.get_type_name() +
           "): " + opt.get_description();
}

// What CLI11 would let through: an option given twice (the last one would win), a switch given a
// value ("--headless=0" would turn it off), and an option whose value is missing taking the next
// option as its value ("--data-dir --headless"). Empty when the words are fine.
std::string CheckWords(const CLI::App& cli, int argc, char** argv) {
    std::vector<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!word.starts_with("--") || word == "--") continue;
        const size_t eq = word.find('=');
        const std::string name(word.substr(0, eq));
        const CLI::Option* opt = cli.get_option_no_throw(name);
        if (!opt || name == "--help") continue;  // CLI11 words an unknown one
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            return name + " is repeated; give it once";
        seen.push_back(name);
        const bool isSwitch = opt->get_expected_min() == 0;
        if (isSwitch) {
            if (eq != std::string_view::npos)
                return name + " is a switch and takes no value, not '" +
                       std::string(word.substr(eq + 1)) + "'";
            continue;
        }
        if (eq != std::string_view::npos) {
            if (eq + 1 == word.size()) return NeedsValue(*opt);
            continue;
        }
        if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
            return NeedsValue(*opt);
        ++i;  // the value, whatever it looks like
    }
    return {};
}

// The data folder is held by one running game: an advisory lock on a file in it, kept until the
// process ends (the system drops it with the process, also after a kill). Without it two games
// on one folder would each save over the other's progress.
constexpr const char* kLockFile = "skyrunner.lock";

enum class FolderLock { Held, InUse, Unavailable };

FolderLock LockDataFolder(const std::string& folder, std::string& why) {
    static std::string held;  // a windowed run that falls back to headless sets up twice
    if (!held.empty() && held == folder) return FolderLock::Held;
    const std::string path = engine::Files::Join(folder, kLockFile);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open '" + path + "': " + std::strerror(errno);
        return FolderLock::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held = folder;  // fd stays open
        return FolderLock::Held;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return FolderLock::InUse;
    why = "cannot lock '" + path + "': " + std::strerror(err);
    return FolderLock::Unavailable;
}

// "0.5 s", "600 s": as many digits as the number has.
std::string SecondsText(double s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g s", s);
    return buf;
}

// False when another running game holds the data folder (said on stderr): nothing may run.
bool SetUp(engine::World& world, const Options& o) {
    auto& app = world.app();
    app.version = SKYRUNNER_VERSION;
    app.headless = o.headless;
    app.device = o.device;
    if (!o.dataDir.empty()) app.persistentDataPath = o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(app.persistentDataPath, ec);
    // Before anything reads the folder, so no save is read, set aside or written beside another.
    std::string why;
    switch (LockDataFolder(app.persistentDataPath, why)) {
        case FolderLock::Held:
            break;
        case FolderLock::InUse:
            std::fprintf(stderr,
                         "skyrunner: the data folder '%s' is in use by another running game; "
                         "close it or give another --data-dir\n",
                         app.persistentDataPath.c_str());
            return false;
        case FolderLock::Unavailable:
            // The saves will fail there too and say so; the game itself still plays.
            engine::Log::Warning("Data folder: " + why + "; it is not held for this game");
            break;
    }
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
    return true;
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
    if (!SetUp(world, o)) return kExitDataFolderInUse;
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
            for (const auto& p : result.courseProblems)
                std::fprintf(stderr, "  - %s\n", engine::Log::Clean(p).c_str());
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
    if (!SetUp(world, o)) return kExitDataFolderInUse;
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
    // Its test ads wait for their close, as a person gives it.
    std::optional<app::AdCloser> adCloser;
    if (o.autoplay) adCloser.emplace();
    for (int i = 0; i < limitFrames && engine::Time::unscaledTime() < limitSeconds; ++i) {
        if (!frontEnd->PumpEvents()) break;
        world.Tick();
        if (pilot) pilot->Frame();
        if (adCloser) adCloser->Frame();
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
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (default: XDG data folder)")
        ->check(NotEmpty("a folder"))
        ->type_name("DIR");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first one")
        ->check(SceneName())
        ->type_name("NAME");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames) to this PNG")
        ->check(NotEmpty("a PNG file to write"))
        ->type_name("FILE");
    cli.add_flag("--device", o.device, "Behave as a phone (touch controls forced)");
    cli.add_flag(
        "--autoplay", o.autoplay,
        "Play by itself: from the splash through the screens (or from the --scene) to a race "
        "flown by an autopilot, then print its result");
    cli.add_option("--sdk-config", o.sdkConfig,
                   "Behaviour of the outside services' stand-ins (default: the packaged one)")
        ->check(NotEmpty("a file"))
        ->type_name("FILE");
    cli.add_option("--seed", o.seed, "Seed of the stand-ins' random outcomes")
        ->check(SeedNumber())
        ->type_name("N");
    cli.add_option("--backend-url", o.backendUrl,
                   "Base address of the backend (default: $SKYRUNNER_BACKEND_URL, else " +
                       ZelvikGames::Shared::SharedConstants::CORE_URL + ")")
        ->check(NotEmpty("an address such as http://127.0.0.1:8080"))
        ->type_name("URL");
    if (const std::string problem = CheckWords(cli, argc, argv); !problem.empty()) {
        std::fprintf(stderr, "skyrunner: %s\nRun skyrunner --help for every option.\n",
                     problem.c_str());
        return kExitBadCommandLine;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        std::string message = e.what();
        // CLI11 words a missing value as "--frames: 1 required INT:N missing".
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
            const std::string name = message.substr(0, message.find(':'));
            if (const CLI::Option* opt = cli.get_option_no_throw(name)) message = NeedsValue(*opt);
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

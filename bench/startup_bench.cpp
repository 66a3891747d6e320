// The game's start as whole processes: `skyrunner --headless --frames 1` against the same program
// asked for its help text (same binary and libraries, out before any game work), the medians of
// many runs of each taken in turn, and their ratio; then the peak memory of a whole headless race
// flown by the autopilot, and the shared objects such a race maps.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "loaded_objects.h"
#include "support/bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 41;
// The shared objects a headless race maps today: the C, maths and C++ runtimes, the physics
// library's three parts, the hash and the JSON reader. One more loaded at start is a miss.
constexpr double kSharedObjects = 9;

// The program measured: the game this tree builds, or another build given on the command line.
std::string g_program = SKYRUNNER_BIN;

struct Child {
    bool ok = false;
    double ms = 0;
    long maxRssKb = 0;
};

fs::path Scratch() {
    static const fs::path dir = [] {
        std::string t = (fs::temp_directory_path() / "startup-bench-XXXXXX").string();
        return fs::path(mkdtemp(t.data()) ? t : "/tmp/startup-bench");
    }();
    return dir;
}

// Runs the game with these arguments (and these extra environment lines), output dropped.
Child Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), g_program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envLines(env);
    for (char** e = environ; *e; ++e) envLines.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envLines) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            c.maxRssKb = usage.ru_maxrss;
        }
    }
    c.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

const std::vector<std::string> kFirstFrame = {"--headless", "--frames", "1", "--data-dir"};

void BM_HeadlessStart(benchmark::State& state) {
    std::vector<double> start, floor;
    bool failed = false;
    for (auto _ : state) {
        std::vector<std::string> first = kFirstFrame;
        first.push_back((Scratch() / "start").string());
        for (int i = 0; i < 3; ++i) Run(first), Run({"--help"});  // caches warm
        // Taken in turn, so a change of machine load weighs on both alike.
        for (int i = 0; i < kRuns; ++i) {
            const Child a = Run(first);
            const Child b = Run({"--help"});
            failed |= !a.ok;  // the help text's exit code says nothing about the start
            start.push_back(a.ms);
            floor.push_back(b.ms);
        }
    }
    if (failed) state.SkipWithError("skyrunner failed");
    state.counters["first_frame_ms"] = Median(start);
    state.counters["exit_at_once_ms"] = Median(floor);
}
BENCHMARK(BM_HeadlessStart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessRace(benchmark::State& state) {
    long peakKb = 0;
    bool failed = false;
    for (auto _ : state) {
        const Child c = Run({"--headless", "--autoplay", "--scene", "GamePlay", "--data-dir",
                             (Scratch() / "race").string()});
        failed |= !c.ok;
        peakKb = std::max(peakKb, c.maxRssKb);
    }
    // Once more under the loader's trace (slower, so not measured).
    const fs::path trace = Scratch() / "trace" / "ld";
    fs::create_directories(trace.parent_path());
    Run({"--headless", "--autoplay", "--scene", "GamePlay", "--data-dir",
         (Scratch() / "race").string()},
        {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + trace.string()});
    if (failed) state.SkipWithError("the headless race failed");
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["shared_objects"] =
        static_cast<double>(LoadedObjects(trace.parent_path(), trace.filename().string()).size());
}
BENCHMARK(BM_HeadlessRace)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The short mode runs the race alone: its mapped objects and memory are exact enough to check.
    const bool check = bench::CheckMode(argc, argv, "BM_HeadlessRace");
    benchmark::Initialize(&argc, argv);
    if (argc > 1) g_program = argv[1];
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* start = "BM_HeadlessStart/iterations:1";
    const char* race = "BM_HeadlessRace/iterations:3";
    const double first = reporter.Counter(start, "first_frame_ms");
    const double floor = reporter.Counter(start, "exit_at_once_ms");
    std::printf("\nheadless start to the first frame: %.1f ms wall, median of %d (target <= 25)\n",
                first, kRuns);
    std::printf("same program exiting at once (--help): %.1f ms; ratio %.2f\n", floor,
                floor > 0 ? first / floor : -1.0);
    std::printf(
        "whole headless race: peak RSS %.1f MB (target <= 30), %.0f shared objects mapped\n",
        reporter.Counter(race, "peak_rss_mb"), reporter.Counter(race, "shared_objects"));
    std::error_code ec;
    fs::remove_all(Scratch(), ec);
    if (!check) return 0;
    bench::CheckAtMost("shared objects mapped by a headless race",
                       reporter.Counter(race, "shared_objects"), kSharedObjects);
    return bench::CheckExitCode();
}

// Save file costs: saving the default record with 100 players (JSON, scramble, atomic replace)
// and loading it back, each against writing and reading the same bytes plainly, in one run. The
// real save flushes to disk twice (file and folder); that is measured on its own and kept out of
// the ratio by timing the same replace steps without the flushes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include "support/bench_support.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/engine.h"
#include "engine/io/files.h"
#include "kilnworks/klw_save_system.h"
#include "shared/shared_utils.h"

namespace {
using namespace ZelvikGames::Kilnworks;
using ZelvikGames::Shared::SharedUtils;

// Times whole saves and loads against plain file calls on the same bytes, and encoding and
// decoding on their own. One shared fixture holds the private folder, the engine world and the
// 100-player record, and each benchmark calls F() before it touches the save system. Setup order
// matters: the world gets its folder, then the record is filled, then the first save is made. main
// looks the times up by name for its ratios and differences.
struct Fixture {
    engine::World world{std::make_unique<engine::VirtualClock>()};
    std::filesystem::path dir;
    std::string bytes;
    Fixture() {
        engine::Log::SetStderr(false);
        SharedUtils::EnableLogs = false;  // no Info lines: the log's own cost is not measured
        SharedUtils::ProjectID = 4107;
        dir = std::filesystem::temp_directory_path() /
              ("skyrunner-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        world.app().persistentDataPath = dir.string();
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->PlayersData.assign(100, PlayerData(false));
        SaveData::Instance->PlayersData[0].isUnlocked = true;
        KLW_SaveSystem::SaveProgress();
        bytes = KLW_SaveSystem::EncodeSaveFile(*SaveData::Instance);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// A function-local static: setup runs once, on the first call from a benchmark or from main's size
// line, and the folder goes at program exit.
Fixture& F() {
    static Fixture f;
    return f;
}

// write may take fewer bytes than asked, so the loop drops what was taken and goes on: 10000 bytes
// with 4096 accepted leave 5904. Empty text returns true without a call; a result of zero or less
// ends it with false.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The baseline rewrites one file in place, with no temp file or rename. fsync needs the open
// descriptor, so it comes before close, and it covers the file but not its folder.
void PlainWrite(const std::string& path, std::string_view bytes, bool flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, bytes);
    if (flush) ::fsync(fd);
    ::close(fd);
}

void BM_SaveProgress(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) KLW_SaveSystem::SaveProgress();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// The save's steps without the two flushes: encode, temp file in the same folder, rename.
void BM_SaveWithoutFlush(benchmark::State& state) {
    Fixture& f = F();
    const std::string path = KLW_SaveSystem::GetSavePath();
    for (auto _ : state) {
        const std::string out = KLW_SaveSystem::EncodeSaveFile(*SaveData::Instance);
        // mkstemp overwrites the X's with the name it picked, so the template is rebuilt in each
        // pass; a used one would be refused. Staying in the save's folder keeps rename within one
        // file system, where it can replace the old file in one step.
        std::string temp = path + ".tmp-XXXXXX";
        const int fd = ::mkstemp(temp.data());
        WriteAll(fd, out);
        ::close(fd);
        ::rename(temp.c_str(), path.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_PlainWrite(benchmark::State& state) {
    Fixture& f = F();
    const std::string path = (f.dir / "plain.bin").string();
    for (auto _ : state) PlainWrite(path, f.bytes, false);
}

void BM_PlainWriteWithFlush(benchmark::State& state) {
    Fixture& f = F();
    const std::string path = (f.dir / "plain.bin").string();
    for (auto _ : state) PlainWrite(path, f.bytes, true);
}

void BM_LoadProgress(benchmark::State& state) {
    Fixture& f = F();
    // Puts a complete file in place first, even when a filter runs this benchmark alone.
    KLW_SaveSystem::SaveProgress();
    for (auto _ : state) KLW_SaveSystem::LoadProgress();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_PlainRead(benchmark::State& state) {
    Fixture& f = F();
    const std::string path = (f.dir / "plain.bin").string();
    PlainWrite(path, f.bytes, false);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Files::ReadText(path));
}

// The CPU part alone: JSON writer and scramble; unscramble and record read.
void BM_EncodeOnly(benchmark::State& state) {
    F();
    for (auto _ : state)
        benchmark::DoNotOptimize(KLW_SaveSystem::EncodeSaveFile(*SaveData::Instance));
}

void BM_DecodeOnly(benchmark::State& state) {
    Fixture& f = F();
    // A separate target leaves the shared record alone for the other benchmarks. From the second
    // pass on, decoding overwrites a record that is already filled.
    SaveData into;
    for (auto _ : state) benchmark::DoNotOptimize(KLW_SaveSystem::DecodeSaveFile(f.bytes, into));
}

// main finds the times by these exact names; after a rename, its strings must change too or the
// figures read as missing.
BENCHMARK(BM_SaveProgress);
BENCHMARK(BM_SaveWithoutFlush);
BENCHMARK(BM_PlainWrite);
BENCHMARK(BM_PlainWriteWithFlush);
BENCHMARK(BM_LoadProgress);
BENCHMARK(BM_PlainRead);
BENCHMARK(BM_EncodeOnly);
BENCHMARK(BM_DecodeOnly);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ns = [&](const char* name) { return reporter.Nanoseconds(name); };
    auto ratio = [&](const char* a, const char* b) { return reporter.Ratio(a, b); };
    std::printf("\nsave file of the default record with 100 players: %zu bytes\n",
                F().bytes.size());
    // 60 us for the save and 20 us for the plain write print 3.00x; a benchmark left out by a
    // filter gives -1.00x.
    std::printf(
        "save (JSON, scramble, atomic replace) / plain write, flushes excluded: %.2fx "
        "(target <= 3x)\n",
        ratio("BM_SaveWithoutFlush", "BM_PlainWrite"));
    std::printf("load (read, unscramble, record read) / plain read: %.2fx (target <= 3x)\n",
                ratio("BM_LoadProgress", "BM_PlainRead"));
    std::printf(
        "encode alone (JSON, scramble): %.1f us; decode alone (unscramble, record read): "
        "%.1f us\n",
        ns("BM_EncodeOnly") / 1000.0, ns("BM_DecodeOnly") / 1000.0);
    // The flush cost is a difference: 900 us with flushes and 60 us without leave 840 us.
    std::printf(
        "flushes of a real save (file and folder): %.1f us; save with them: %.1f us; "
        "plain write + fsync: %.1f us\n",
        (ns("BM_SaveProgress") - ns("BM_SaveWithoutFlush")) / 1000.0,
        ns("BM_SaveProgress") / 1000.0, ns("BM_PlainWriteWithFlush") / 1000.0);
    return 0;
}

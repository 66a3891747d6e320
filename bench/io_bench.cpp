// Data and network costs: the lenient record reader against a bare parse of the same text, and a
// frame with idle requests in flight against an empty frame. Prints both comparisons at the end.
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include "support/bench_support.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "engine/engine.h"
#include "engine/io/json_record.h"
#include "engine/net/http.h"

namespace {

// ProjectText writes the format as a number, i % 3, which covers exactly these values 0 to 2.
enum class AdFormat : int { Banner, Interstitial, Rewarded };

// Field names are in camel case while the text has keys such as AdUnitId, so each key needs the
// reader's matching across case.
struct AdConfig {
    std::string network;
    std::string adUnitId;
    std::optional<int> timeoutMs;
    float weight = 1;
    bool testMode = false;
    SKY_JSON_FIELDS(AdConfig, network, adUnitId, timeoutMs, weight, testMode)
};

struct Placement {
    std::string placementId;
    AdFormat format = AdFormat::Banner;
    int capPerSession = 0;
    std::optional<double> floorPrice;
    bool enabled = true;
    std::optional<std::vector<std::string>> tags;
    SKY_JSON_FIELDS(Placement, placementId, format, capPerSession, floorPrice, enabled, tags)
};

// The root of the record. Its two lists hold nearly all of the text, and BM_ReadBackendRecord
// checks their sizes after each read.
struct ProjectRecord {
    std::string projectId;
    std::string name;
    int version = 0;
    std::vector<Placement> placements;
    std::vector<AdConfig> adConfigs;
    SKY_JSON_FIELDS(ProjectRecord, projectId, name, version, placements, adConfigs)
};

// Backend-style text: keys in another case, and a few keys the record does not know.
std::string ProjectText() {
    nlohmann::json j;
    j["ProjectId"] = "p-1234";
    j["Name"] = "Skyrunner";
    j["Version"] = 12;
    j["UpdatedBy"] = "console";
    // The 100 placements here and the 10 configs below are repeated as literals in
    // BM_ReadBackendRecord's check; change them together.
    for (int i = 0; i < 100; ++i) {
        nlohmann::json p;
        p["PlacementId"] = "placement_" + std::to_string(i);
        p["Format"] = i % 3;
        p["CapPerSession"] = i % 7;
        // Only odd placements carry this key, so the optional field meets both cases: i = 3 writes
        // 0.75, i = 4 writes nothing.
        if (i % 2) p["FloorPrice"] = 0.25 * i;
        p["Enabled"] = i % 5 != 0;
        // Two plain strings become a JSON array. The library would make an object of a braced list
        // only if each element were itself a pair starting with a string.
        p["Tags"] = {"menu", "level_" + std::to_string(i)};
        p["Comment"] = "set in the console";
        // The first push_back turns the still null value into an array.
        j["Placements"].push_back(p);
    }
    for (int i = 0; i < 10; ++i) {
        nlohmann::json a;
        a["Network"] = "network_" + std::to_string(i);
        a["AdUnitId"] = "ca-app-pub-0000000000000000/" + std::to_string(1000000 + i);
        a["TimeoutMs"] = 3000 + i;
        a["Weight"] = 0.1 * i;
        a["TestMode"] = false;
        j["AdConfigs"].push_back(a);
    }
    return j.dump();
}

void BM_ParseOnly(benchmark::State& state) {
    // Built once outside the loop, so that making the text is not timed. BM_ReadBackendRecord does
    // the same, which keeps the ratio between the two fair.
    const std::string text = ProjectText();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseOnly);

void BM_ReadBackendRecord(benchmark::State& state) {
    const std::string text = ProjectText();
    for (auto _ : state) {
        // A new record for each read: the lists grow from empty every time, and their building and
        // freeing belong to the measured cost.
        ProjectRecord rec;
        auto r = engine::Json::ReadBackend(text, rec);
        if (!r.ok || rec.placements.size() != 100 || rec.adConfigs.size() != 10)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_ReadBackendRecord);

// A loopback socket that listens and never accepts: connections complete in the kernel's
// backlog and requests wait for an answer that never comes.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the kernel pick a free one.
        // getsockname then reads back the number that the requests need.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd); }
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::World world(std::make_unique<engine::VirtualClock>());
    world.RunFrames(10);
    for (auto _ : state) world.Tick();
}
BENCHMARK(BM_EmptyFrame);

void BM_IdleFrame16Requests(benchmark::State& state) {
    engine::LogCapture quiet;
    // Declared before the world and so destroyed after it: the listening socket outlasts the
    // requests. Its backlog of 64 has room for all 16 connections.
    SilentServer server;
    engine::World world(std::make_unique<engine::VirtualClock>());
    std::vector<engine::HttpRequest> requests;
    for (int i = 0; i < 16; ++i) {
        requests.push_back(engine::Http::Get(
            engine::HttpGet("http://127.0.0.1:" + std::to_string(server.port) + "/wait")
                .Limits({.totalTimeout = 0})));
    }
    // Let every request connect and send before measuring.
    for (int i = 0; i < 50; ++i) {
        // Sockets move in real time, not on the virtual clock, so ticks alone would not be enough.
        // The 50 rounds of 2 ms give the connections at least 100 ms.
        world.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (auto _ : state) world.Tick();
    // If a request had ended, some of the measured frames would have carried less than the load
    // the name promises, so the run is reported as an error.
    if (engine::Http::InFlight() != 16) state.SkipWithError("requests ended early");
    for (auto& r : requests) r.Cancel();
}
BENCHMARK(BM_IdleFrame16Requests);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const char* name) { return reporter.Nanoseconds(name); };
    // A benchmark filter on the command line can leave either run out; the comparison is printed
    // only when both have a time.
    if (t("BM_ParseOnly") > 0 && t("BM_ReadBackendRecord") > 0) {
        std::printf("lenient read / plain parse: %.2fx (target <= 2.00x)\n",
                    reporter.Ratio("BM_ReadBackendRecord", "BM_ParseOnly"));
    }
    if (t("BM_EmptyFrame") > 0 && t("BM_IdleFrame16Requests") > 0) {
        // Times are in nanoseconds and divided by 1000 for display: 5000 ns against 1000 ns prints
        // +4.00 us over 1.00 us.
        std::printf(
            "idle frame with 16 requests in flight: +%.2f us over an empty frame (%.2f us) "
            "(target <= 20 us)\n",
            (t("BM_IdleFrame16Requests") - t("BM_EmptyFrame")) / 1000.0,
            t("BM_EmptyFrame") / 1000.0);
    }
    benchmark::Shutdown();
    return 0;
}

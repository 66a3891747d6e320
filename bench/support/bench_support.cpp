/*
 * Counts heap allocations by replacing the global operator new, and gives the benchmark programs
 * their temp folder, short check mode and result lookup. A program rewrites its arguments with
 * CheckMode, runs its benchmarks through a Collector, reads figures back by name and passes them
 * to the Check functions. Those share one miss flag, which CheckExitCode turns into the exit code.
 */
#include "bench_support.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
bool g_missed = false;
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Array new is counted too, since the library's default operator new[] calls this one. malloc(0)
// may return null, which would look like a failure here, so zero bytes become one. Relaxed order
// is enough because the counter guards no other data.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

TempFolder::TempFolder(const std::string& prefix) {
    std::string path = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(path.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    path_ = path;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool CheckMode(int& argc, char**& argv, const std::string& filter) {
    bool check = false;
    // Static because argv points into these after the return. A second call clears the list, so
    // pointers from the first must no longer be used.
    static std::vector<char*> args;
    static std::string filterArg;
    args.clear();
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            args.push_back(argv[i]);
    }
    if (!check) return false;
    filterArg = "--benchmark_filter=" + filter;
    static char minTime[] = "--benchmark_min_time=0.01";
    args.push_back(filterArg.data());
    args.push_back(minTime);
    args.push_back(nullptr);
    // The closing null is not counted: a program given only --check ends up with three arguments
    // and argc 3.
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    return true;
}

namespace {
void Check(const std::string& what, double value, const char* relation, double limit, bool held) {
    // Once set, the flag stays set, so a later figure that holds can't hide an earlier miss.
    g_missed = g_missed || !held;
    std::printf("check: %s: %g (%s %g): %s\n", what.c_str(), value, relation, limit,
                held ? "held" : "MISSED");
}
}  // namespace

// Exact comparison suits counts: one allocation in 1000 frames gives 0.001, which misses an
// expected 0.
void CheckExactly(const std::string& what, double value, double expected) {
    Check(what, value, "must be", expected, value == expected);
}
void CheckAtMost(const std::string& what, double value, double ceiling) {
    Check(what, value, "at most", ceiling, value <= ceiling);
}
void CheckAtLeast(const std::string& what, double value, double floor) {
    Check(what, value, "at least", floor, value >= floor);
}

int CheckExitCode() {
    return g_missed ? 1 : 0;
}

long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void Collector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        // The multiplier is units per second, so 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2500000 ns. A
        // later run of the same name replaces the earlier figure.
        ns_[r.benchmark_name()] =
            r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        for (const auto& [key, value] : r.counters) counters_[r.benchmark_name()][key] = value;
    }
    ConsoleReporter::ReportRuns(runs);
}

double Collector::Nanoseconds(const std::string& name) const {
    auto it = ns_.find(name);
    return it == ns_.end() ? -1.0 : it->second;
}

double Collector::Ratio(const std::string& a, const std::string& b) const {
    const double x = Nanoseconds(a), y = Nanoseconds(b);
    // A zero divisor counts as missing too, so the division never yields infinity.
    return x < 0 || y <= 0 ? -1.0 : x / y;
}

double Collector::Counter(const std::string& name, const std::string& counter) const {
    auto run = counters_.find(name);
    if (run == counters_.end()) return -1.0;
    auto it = run->second.find(counter);
    return it == run->second.end() ? -1.0 : it->second;
}

std::vector<std::string> Collector::RunsWith(const std::string& counter) const {
    std::vector<std::string> out;
    for (const auto& [name, counters] : counters_)
        if (counters.contains(counter)) out.push_back(name);
    return out;
}

}  // namespace bench

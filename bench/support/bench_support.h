#pragma once
// What the benchmark programs share: a heap-allocation count and a reporter that keeps each run's
// figures so ratios can be printed after the run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The short mode of a benchmark program, `--check` on its command line: only the benchmarks
// matching `filter` run, each for a moment (fixed iteration counts stay), and the program's exit
// code says whether its exact figures (allocation counts, mapped objects, memory ceilings) held.
// Wall-time figures are printed as always and never decide the exit code. Takes `--check` out
// of the arguments and puts the filter and the short run time in; false without it.
bool CheckMode(int& argc, char**& argv, const std::string& filter);

// Print one figure against what it must be and note a miss for CheckExitCode.
void CheckExactly(const std::string& what, double value, double expected);
void CheckAtMost(const std::string& what, double value, double ceiling);
void CheckAtLeast(const std::string& what, double value, double floor);
// 0 when every checked figure held, 1 otherwise.
int CheckExitCode();

// A fresh folder under the temp folder, "<prefix>-" and a unique tail, removed with this object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Calls of operator new so far in this program. Linking a program that calls it replaces the
// global allocator with a counting one (malloc and free underneath).
long long Allocations();

class Collector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Real time per iteration in nanoseconds; -1 for a benchmark that did not run.
    double Nanoseconds(const std::string& name) const;
    // a / b of two benchmarks' times; -1 when either is missing.
    double Ratio(const std::string& a, const std::string& b) const;
    // A user counter of a run; -1 when missing.
    double Counter(const std::string& name, const std::string& counter) const;
    // Names of the runs that reported this counter.
    std::vector<std::string> RunsWith(const std::string& counter) const;

  private:
    std::map<std::string, double> ns_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace bench

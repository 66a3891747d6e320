#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// A span of time with the usual components.
struct TimeSpan {
    double totalSeconds = 0;

    int Hours() const { return static_cast<int>(Whole() / 3600) % 24; }
    int Minutes() const { return static_cast<int>(Whole() / 60 % 60); }
    int Seconds() const { return static_cast<int>(Whole() % 60); }
    int Milliseconds() const { return static_cast<int>(WholeMs() % 1000); }
    double TotalMinutes() const { return totalSeconds / 60; }
    double TotalMilliseconds() const { return totalSeconds * 1000; }
    // Whole microseconds first, so that clock sums like 65.39999999 read as 65.4.
    int64_t WholeMs() const { return std::llround(totalSeconds * 1e6) / 1000; }

  private:
    int64_t Whole() const { return WholeMs() / 1000; }
};

// Measures real elapsed time (the world's clock, so virtual headless), unaffected by time scale.
class Stopwatch {
  public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    void Reset();    // stopped, at zero
    void Restart();  // running, from zero
    bool IsRunning() const { return running_; }
    TimeSpan Elapsed() const;
    int64_t ElapsedMilliseconds() const;

  private:
    bool running_ = false;
    double startedAt_ = 0;
    double banked_ = 0;
};

}  // namespace engine

/*
 * Adds up stretches of the world's clock: Stop banks the open stretch, while Elapsed adds it to
 * the result without closing it.
 */
#include "engine/core/stopwatch.h"

#include "engine/core/time.h"

namespace engine {

Stopwatch Stopwatch::StartNew() {
    Stopwatch s;
    s.Start();
    return s;
}

void Stopwatch::Start() {
    // A second Start would otherwise move startedAt_ forward and lose the time since the first.
    if (running_) return;
    running_ = true;
    startedAt_ = Time::realtimeSinceStartupAsDouble();
}

void Stopwatch::Stop() {
    if (!running_) return;
    banked_ += Time::realtimeSinceStartupAsDouble() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    running_ = false;
    banked_ = 0;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

TimeSpan Stopwatch::Elapsed() const {
    double s = banked_;
    if (running_) s += Time::realtimeSinceStartupAsDouble() - startedAt_;
    return TimeSpan{s};
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    return Elapsed().WholeMs();
}

}  // namespace engine

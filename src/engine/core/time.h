#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Where frame time comes from: the real clock when windowed, a virtual one headless.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Seconds() const = 0;
    // Called once per frame before it is measured.
    virtual void BeginFrame() {}
    // Wall-clock time at Seconds() == 0.
    std::chrono::system_clock::time_point start = std::chrono::system_clock::now();
};

class RealClock final : public Clock {
  public:
    RealClock() : origin_(std::chrono::steady_clock::now()) {}
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }

  private:
    std::chrono::steady_clock::time_point origin_;
};

// Advances by a fixed step at every frame, so runs are exact and as fast as the CPU allows.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : step_(frameSeconds) {}
    double Seconds() const override { return now_; }
    void BeginFrame() override { now_ += step_; }
    void SetFrameSeconds(double s) { step_ = s; }
    double FrameSeconds() const { return step_; }
    // Moves time on outside a frame (for real-time waits that tests skip over).
    void Advance(double s) { now_ += s; }

  private:
    double step_;
    double now_ = 0;
};

// Owners that can hold the game's time down. Each owner has at most one hold, which only it ends;
// the time scale the frame runs at is the lowest of the set scale and every hold.
enum class TimeHold : uint8_t {
    PauseScreen,
    Briefing,
    ReviveOffer,
    SettingsPanel,  // opened with StopTime
    StorePanel,     // opened with StopTime
    FullScreenAd,
};
inline constexpr size_t kTimeHoldCount = static_cast<size_t>(TimeHold::FullScreenAd) + 1;
const char* ToString(TimeHold hold);

// Frame time of the current world, read like the engine's static Time.
class Time {
  public:
    // The effective scale: what deltaTime is scaled by this frame.
    static float timeScale();
    // Sets the scale callers ask for; it never lifts a hold.
    static void SetTimeScale(float scale);
    // The scale last set with SetTimeScale, whatever holds are up.
    static float setTimeScale();
    // Raises (or moves) `owner`'s hold to `scale`; the effective scale is at most that.
    static void SetHold(TimeHold owner, float scale);
    static void ReleaseHold(TimeHold owner);
    static bool IsHeld(TimeHold owner);
    static bool AnyHold();
    static float deltaTime();  // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();  // scaled game time since start
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();
    // Local wall-clock "now", from the same clock as frames.
    static std::chrono::system_clock::time_point Now();
};

struct TimeState {
    float timeScale = 1.0f;  // effective: min(setScale, every hold); recomputed on each change
    float setScale = 1.0f;
    std::array<float, kTimeHoldCount> holds{};
    uint32_t heldMask = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    int frameCount = 0;
    bool inFixedStep = false;
    double lastClock = 0;
};

}  // namespace engine

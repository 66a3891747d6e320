#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace engine {

// Handle to a running tween; stale (every call a no-op) once the tween finished or was killed.
// Settings chain: Tweens::Fade(group, 0, 0.5f).SetEase(Ease::Linear).SetRealTime().OnComplete(f).
class Tween {
  public:
    Tween() = default;
    Tween(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}

    Tween& SetEase(Ease ease);
    // Seconds before the tween begins; its start value is read when it begins.
    Tween& SetDelay(float seconds);
    // Runs on real time, whatever the time scale.
    Tween& SetRealTime(bool realTime = true);
    // Called once when the tween reaches its end (or is killed with completion). On a zero-length
    // tween, which ended when it was made, the callback runs at once.
    Tween& OnComplete(std::function<void()> fn);

    // Stops it; with `complete`, first jumps to the end value and calls back.
    void Kill(bool complete = false);
    // Not yet finished or killed.
    bool IsActive() const;
    float Duration() const;
    // Seconds run so far (the delay not counted).
    float Elapsed() const;

    bool operator==(const Tween&) const = default;

  private:
    uint32_t slot_ = UINT32_MAX;
    uint32_t gen_ = 0;
};

}  // namespace engine

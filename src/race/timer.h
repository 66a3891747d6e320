#pragma once
#include "engine/engine.h"
#include "engine/ui/text.h"

// The race countdown on game time: minutes and seconds, yellow under 15 s, red under 10 s, and
// its end event raised once when the time has run out.
class Timer : public engine::Component {
  public:
    static constexpr glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

    float timeValue = 0.0f;
    engine::Handle<engine::Text> timerText;
    engine::Event<> OnTimerEnd;
    engine::Event<> OnTimerStart;
    bool stopTimer = false;

    void Start() override;
    void Update() override;

    // Freezes the countdown: the text keeps its last value and the end event never comes.
    void StopTimer();

  private:
    void DisplayTime(float timetoDisplay);

    bool ended_ = false;
};

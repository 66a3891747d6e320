/*
 * Answers time queries from the current world's TimeState and Clock, and merges the requested time
 * scale with the holds. SetTimeScale, SetHold and ReleaseHold change one input and then call
 * Recompute, which keeps timeScale in step with them. The realtime queries and Now read the clock
 * at the moment of the call, while the others return values stored in the TimeState.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {
namespace {
TimeState& T() {
    return World::Current().time();
}

uint32_t Bit(TimeHold h) {
    return 1u << static_cast<uint32_t>(h);
}

void Recompute(TimeState& t) {
    // Holds can only lower the scale. With a set scale of 1 and holds at 0.5 and 0 the result is
    // 0; releasing the hold at 0 brings it to 0.5.
    float scale = t.setScale;
    for (size_t i = 0; i < kTimeHoldCount; ++i)
        if ((t.heldMask & (1u << i)) && t.holds[i] < scale) scale = t.holds[i];
    t.timeScale = scale;
}
}  // namespace

const char* ToString(TimeHold hold) {
    switch (hold) {
        case TimeHold::PauseScreen:
            return "PauseScreen";
        case TimeHold::Briefing:
            return "Briefing";
        case TimeHold::ReviveOffer:
            return "ReviveOffer";
        case TimeHold::SettingsPanel:
            return "SettingsPanel";
        case TimeHold::StorePanel:
            return "StorePanel";
        case TimeHold::FullScreenAd:
            return "FullScreenAd";
    }
    return "?";
}

float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    TimeState& t = T();
    t.setScale = scale < 0 ? 0 : scale;
    Recompute(t);
}
float Time::setTimeScale() {
    return T().setScale;
}
void Time::SetHold(TimeHold owner, float scale) {
    TimeState& t = T();
    t.holds[static_cast<size_t>(owner)] = scale < 0 ? 0 : scale;
    t.heldMask |= Bit(owner);
    Recompute(t);
}
void Time::ReleaseHold(TimeHold owner) {
    TimeState& t = T();
    // The old value stays in holds, but Recompute skips it once the bit is clear.
    t.heldMask &= ~Bit(owner);
    Recompute(t);
}
bool Time::IsHeld(TimeHold owner) {
    return (T().heldMask & Bit(owner)) != 0;
}
bool Time::AnyHold() {
    return T().heldMask != 0;
}
float Time::deltaTime() {
    return static_cast<float>(T().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::time() {
    return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(World::Current().clock().Seconds());
}
double Time::realtimeSinceStartupAsDouble() {
    return World::Current().clock().Seconds();
}
float Time::fixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
int Time::frameCount() {
    return T().frameCount;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}

std::chrono::system_clock::time_point Time::Now() {
    Clock& c = World::Current().clock();
    // The cast turns fractional seconds into the system clock's own ticks, so that they can be
    // added to start.
    return c.start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(c.Seconds()));
}

}  // namespace engine

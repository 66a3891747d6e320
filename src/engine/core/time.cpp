#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {
namespace {
TimeState& T() {
    return World::Current().time();
}
}  // namespace

float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0 ? 0 : scale;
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
    return c.start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(c.Seconds()));
}

}  // namespace engine

#pragma once
#include <string>

namespace app {

// A small scene that shows the engine at work until the game's own scenes exist: objects moving,
// a routine, delayed calls and a scene change, with a persistent narrator that survives it.
void RegisterSampleScenes();
inline constexpr const char* kSampleScene = "Sample";
// What the narrator saw, for the end-of-run report; empty when the sample did not run.
std::string SampleReport();

}  // namespace app

#pragma once
#include <glm/glm.hpp>
#include <string>

struct CourseData;

namespace app {

inline constexpr const char* kRaceScene = "GamePlay";
inline constexpr const char* kDefaultCourse = "courses/skyline_canyon";

// Registers the race scene, which flies the given course (a path under assets/, no extension).
void RegisterRaceScene(std::string coursePath = kDefaultCourse);
// Builds the race scene's objects for a course into the scene being built.
void BuildRaceScene(const CourseData& course);

// The countdown of a level (1-based) on a course: later levels give less time.
float LevelCountdown(float courseCountdown, int level);

// The suit of each selectable pilot (1-based), which the pilot screen and the race both show.
glm::vec4 SuitColor(int pilot);

}  // namespace app

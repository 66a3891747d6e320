#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace app {

// Stands in the race scene when its course was refused: says why on screen, and lets the autoplay
// runner tell a refused course from a race that never ended.
class RefusedCourse final : public engine::Component {
  public:
    std::string coursePath;
    std::vector<std::string> problems;
};

// Builds the refused course's scene: a panel with the course's name and its problems.
void BuildRefusedCourse(const std::string& coursePath, const std::vector<std::string>& problems);

}  // namespace app

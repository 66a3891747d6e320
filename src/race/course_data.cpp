#include "race/course_data.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace {

void CheckVec(const std::vector<float>& v, bool required, const std::string& what,
              std::vector<std::string>& problems) {
    if (v.empty() && !required) return;
    if (v.size() != 3)
        problems.push_back(what + " needs 3 numbers, has " + std::to_string(v.size()));
}

void CheckColor(const std::vector<float>& v, const std::string& what,
                std::vector<std::string>& problems) {
    if (!v.empty() && v.size() != 3 && v.size() != 4)
        problems.push_back(what + " needs 3 or 4 numbers, has " + std::to_string(v.size()));
}

void CheckBlock(const CourseBlock& b, const std::string& what, std::vector<std::string>& problems) {
    CheckVec(b.position, true, what + " position", problems);
    CheckVec(b.rotation, false, what + " rotation", problems);
    CheckVec(b.size, true, what + " size", problems);
    CheckColor(b.color, what + " color", problems);
}

}  // namespace

std::vector<std::string> CheckCourse(const CourseData& c) {
    std::vector<std::string> problems;
    CheckVec(c.spawn.position, true, "spawn position", problems);
    CheckVec(c.spawn.rotation, false, "spawn rotation", problems);
    for (size_t i = 0; i < c.jetpackColors.size(); ++i)
        CheckColor(c.jetpackColors[i], "jet pack " + std::to_string(i) + " color", problems);
    for (size_t i = 0; i < c.checkpoints.size(); ++i) {
        const std::string what = "checkpoint " + std::to_string(i);
        CheckVec(c.checkpoints[i].position, true, what + " position", problems);
        CheckVec(c.checkpoints[i].rotation, false, what + " rotation", problems);
    }
    for (size_t i = 0; i < c.gates.size(); ++i)
        CheckBlock(c.gates[i], "gate " + std::to_string(i), problems);
    CheckBlock(c.finishLine, "finish line", problems);
    CheckBlock(c.ground, "ground", problems);
    for (size_t i = 0; i < c.obstacles.size(); ++i)
        CheckBlock(c.obstacles[i], "obstacle " + std::to_string(i), problems);
    for (size_t i = 0; i < c.endPoints.size(); ++i)
        CheckVec(c.endPoints[i], true, "end point " + std::to_string(i), problems);
    for (size_t i = 0; i < c.rivals.size(); ++i) {
        const CourseRival& r = c.rivals[i];
        const std::string what = "rival " + std::to_string(i);
        if (r.difficulty != "Easy" && r.difficulty != "Difficult")
            problems.push_back(what + " difficulty must be Easy or Difficult, is " + r.difficulty);
        CheckColor(r.color, what + " color", problems);
        if (r.path.size() < 2) problems.push_back(what + " path needs 2 points or more");
        for (size_t k = 0; k < r.path.size(); ++k)
            CheckVec(r.path[k], true, what + " path point " + std::to_string(k), problems);
    }
    return problems;
}

std::optional<CourseData> LoadCourse(std::string_view path) {
    auto course = engine::Resources::Load<CourseData>(path);
    if (!course) return std::nullopt;
    const auto problems = CheckCourse(*course);
    if (!problems.empty()) {
        std::string message = "Course '" + std::string(path) + "' is unusable:";
        for (const auto& p : problems) message += "\n  " + p;
        engine::Log::Error(message);
        return std::nullopt;
    }
    return course;
}

glm::vec3 CourseVec3(const std::vector<float>& v, glm::vec3 fallback) {
    return v.size() == 3 ? glm::vec3(v[0], v[1], v[2]) : fallback;
}

glm::vec4 CourseColor(const std::vector<float>& v, glm::vec4 fallback) {
    if (v.size() == 3) return {v[0], v[1], v[2], 1.0f};
    if (v.size() == 4) return {v[0], v[1], v[2], v[3]};
    return fallback;
}

#pragma once
// A race course as data (assets/courses/<name>.json): everything the race scene places, so a new
// course needs no code. Vectors are [x, y, z] lists, rotations Euler angles in degrees, colours
// [r, g, b] or [r, g, b, a].
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/io/json_record.h"

struct CoursePose {
    std::vector<float> position;
    std::vector<float> rotation;

    SKY_JSON_FIELDS(CoursePose, position, rotation)
};

// A ring to fly through: `size` is its outer diameter.
struct CourseRing {
    std::vector<float> position;
    std::vector<float> rotation;
    float size = 16.0f;

    SKY_JSON_FIELDS(CourseRing, position, rotation, size)
};

// A box-like piece of the course: `shape` is a mesh name (Cube, Cylinder, Sphere, Capsule, Ring,
// Plane); `size` is the object's scale.
struct CourseBlock {
    std::string name;
    std::string shape = "Cube";
    std::vector<float> position;
    std::vector<float> rotation;
    std::vector<float> size;
    std::vector<float> color;

    SKY_JSON_FIELDS(CourseBlock, name, shape, position, rotation, size, color)
};

struct CoursePlayer {
    std::string name;
    std::string team;
    float velocity = 1500.0f;
    float tiltSpeed = 1.5f;

    SKY_JSON_FIELDS(CoursePlayer, name, team, velocity, tiltSpeed)
};

struct CourseRival {
    std::string name;
    std::string team;
    std::string difficulty = "Easy";  // Easy or Difficult
    float startSpeed = 25.0f;
    std::vector<float> color;
    // The path's points, in world space; the rival starts at the first.
    std::vector<std::vector<float>> path;

    SKY_JSON_FIELDS(CourseRival, name, team, difficulty, startSpeed, color, path)
};

struct CourseData {
    std::string name;
    // Seconds on the race countdown.
    float countdown = 120.0f;
    CoursePose spawn;
    CoursePlayer player;
    std::vector<std::vector<float>> jetpackColors;
    // In course order; the last is the final checkpoint.
    std::vector<CourseRing> checkpoints;
    // Position gates in the order racers meet them: trigger boxes across the whole course.
    std::vector<CourseBlock> gates;
    CourseBlock finishLine;
    CourseBlock ground;
    std::vector<CourseBlock> obstacles;
    std::vector<std::vector<float>> endPoints;
    std::vector<CourseRival> rivals;

    SKY_JSON_FIELDS(CourseData, name, countdown, spawn, player, jetpackColors, checkpoints, gates,
                    finishLine, ground, obstacles, endPoints, rivals)
};

// Reads assets/<path>.json. A file that cannot be read, a field of the wrong kind or anything
// CheckCourse finds refuses the course: one error listing every problem, also put in `problems`,
// and none.
std::optional<CourseData> LoadCourse(std::string_view path,
                                     std::vector<std::string>* problems = nullptr);
// The problems that make a read course unusable (empty when it is fine): wrong counts of
// components, numbers that are not finite or absurdly large, no checkpoints, a countdown, ring
// size or speed of 0 or below, a spawn far outside the course.
std::vector<std::string> CheckCourse(const CourseData& course);

glm::vec3 CourseVec3(const std::vector<float>& v, glm::vec3 fallback = glm::vec3(0.0f));
glm::vec4 CourseColor(const std::vector<float>& v, glm::vec4 fallback = glm::vec4(1.0f));

/*
 * Loads a course from a JSON resource and refuses it as a whole if a single problem turns up.
 * LoadCourse reads the file, fills the fields and hands the result to CheckCourse. The checks
 * append readable lines to one shared list instead of stopping, so one attempt reports many faults
 * at once. List lengths are tested before entries, and the spawn's distance from the course comes
 * last because it needs the positions of the rest. CourseVec3 and CourseColor turn number lists
 * into vectors, with a fallback for those left out.
 */
#include "race/course_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/io/files.h"

namespace {

// Bounds past which a number is a typo rather than a design: 100 km across, a day's countdown.
constexpr float kMaxCoordinate = 100000.0f;
constexpr float kMaxCountdown = 86400.0f;
constexpr float kMaxSpeed = 1000000.0f;
// Most entries a list may hold: far above the packaged course (14 checkpoints, 4 gates, 299
// obstacles, 5 end points, 3 rivals of 114 path points), far below what hangs the start: every
// rival is a flying body with its own pilot, every checkpoint, gate and obstacle a collider.
constexpr size_t kMaxCheckpoints = 1000;
constexpr size_t kMaxGates = 1000;
constexpr size_t kMaxObstacles = 10000;
constexpr size_t kMaxEndPoints = 100;
constexpr size_t kMaxRivals = 32;
constexpr size_t kMaxPathPoints = 10000;
constexpr size_t kMaxJetpackColors = 64;
// How far outside everything else the racer may start.
constexpr float kSpawnMargin = 500.0f;

// Six significant digits at most: 100000 prints in full, while 1000000 prints as 1e+06.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Empty when every component is a finite number within the course's bounds.
bool CheckNumbers(const std::vector<float>& v, const std::string& what,
                  std::vector<std::string>& problems) {
    for (const float x : v) {
        // Tested before the bound, because NaN compares false with any limit and would pass it.
        // Returning at the first bad number keeps one vector to one line.
        if (!std::isfinite(x)) {
            problems.push_back(what + " holds " + Number(x) + ", which is not a number");
            return false;
        }
        if (std::fabs(x) > kMaxCoordinate) {
            problems.push_back(what + " holds " + Number(x) + ", beyond " + Number(kMaxCoordinate) +
                               " m");
            return false;
        }
    }
    return true;
}

void CheckVec(const std::vector<float>& v, bool required, const std::string& what,
              std::vector<std::string>& problems) {
    // An optional vector may be left empty, but one with 1, 2 or 4 numbers is refused even then.
    if (v.empty() && !required) return;
    if (v.size() != 3)
        problems.push_back(what + " needs 3 numbers, has " + std::to_string(v.size()));
    else
        CheckNumbers(v, what, problems);
}

void CheckColor(const std::vector<float>& v, const std::string& what,
                std::vector<std::string>& problems) {
    // An empty color is accepted and later becomes the caller's fallback.
    if (!v.empty() && v.size() != 3 && v.size() != 4)
        problems.push_back(what + " needs 3 or 4 numbers, has " + std::to_string(v.size()));
    else
        CheckNumbers(v, what, problems);
}

// A positive, finite amount no larger than `max`.
void CheckAmount(float v, float max, const std::string& what, const char* unit,
                 std::vector<std::string>& problems) {
    // The unit carries its own leading space, so a countdown of -5 reads "countdown must be above
    // 0 s, is -5".
    const std::string u = *unit ? std::string(" ") + unit : std::string();
    if (!std::isfinite(v))
        problems.push_back(what + " is " + Number(v) + ", not a finite number");
    else if (v <= 0.0f)
        problems.push_back(what + " must be above 0" + u + ", is " + Number(v));
    else if (v > max)
        problems.push_back(what + " of " + Number(v) + u + " is beyond " + Number(max));
}

// The box holding a set of points, grown point by point.
struct Bounds {
    // The box starts inside out, so the first point added sets both corners. Until then lo.x is
    // above hi.x, which is what Empty looks for.
    glm::vec3 lo{INFINITY}, hi{-INFINITY};
    void Add(const std::vector<float>& v) {
        // Malformed points are left out: CheckCourse has already listed them, and an infinite one
        // would stretch the box without end.
        if (v.size() != 3 ||
            !std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); }))
            return;
        lo = glm::min(lo, glm::vec3(v[0], v[1], v[2]));
        hi = glm::max(hi, glm::vec3(v[0], v[1], v[2]));
    }
    bool Empty() const { return lo.x > hi.x; }
    // Distance from the box (0 inside).
    float Distance(glm::vec3 p) const {
        // For each axis this is how far the point lies past the nearer face, or 0 between the
        // faces. A point 30 past in x and 40 past in z is 50 away.
        const glm::vec3 d = glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f));
        return glm::length(d);
    }
};

// Position and size must be given; rotation and color may be left out.
void CheckBlock(const CourseBlock& b, const std::string& what, std::vector<std::string>& problems) {
    CheckVec(b.position, true, what + " position", problems);
    CheckVec(b.rotation, false, what + " rotation", problems);
    CheckVec(b.size, true, what + " size", problems);
    CheckColor(b.color, what + " color", problems);
}

}  // namespace

// False, with the problem, when a list is longer than its limit: its entries are then not
// checked one by one (200,000 of them would list as many lines).
bool CheckCount(size_t count, size_t max, const std::string& what, const char* entries,
                std::vector<std::string>& problems) {
    // A count equal to the limit passes: 32 rivals are accepted, 33 are not.
    if (count <= max) return true;
    problems.push_back(what + " has " + std::to_string(count) + " " + entries + ", at most " +
                       std::to_string(max));
    return false;
}

// An empty result means the course passed. The order of the lines is fixed by the order of the
// checks, not by how serious they are.
std::vector<std::string> CheckCourse(const CourseData& c) {
    std::vector<std::string> problems;
    const std::string course = "the course";
    const bool jetpacks =
        CheckCount(c.jetpackColors.size(), kMaxJetpackColors, course, "jet pack colors", problems);
    const bool checkpoints =
        CheckCount(c.checkpoints.size(), kMaxCheckpoints, course, "checkpoints", problems);
    const bool gates = CheckCount(c.gates.size(), kMaxGates, course, "gates", problems);
    const bool obstacles =
        CheckCount(c.obstacles.size(), kMaxObstacles, course, "obstacles", problems);
    const bool endPoints =
        CheckCount(c.endPoints.size(), kMaxEndPoints, course, "end points", problems);
    const bool rivals = CheckCount(c.rivals.size(), kMaxRivals, course, "rivals", problems);
    // Turns false when a rival's path is too long, which also rules out the distance check at the
    // end.
    bool paths = true;
    CheckAmount(c.countdown, kMaxCountdown, "countdown", "s", problems);
    // Checkpoints are the one list of the course that must not be empty; gates, obstacles, end
    // points and rivals may be.
    if (c.checkpoints.empty()) problems.push_back("the course has no checkpoints");
    CheckAmount(c.player.velocity, kMaxSpeed, "player velocity", "", problems);
    // Checked by size alone rather than with CheckAmount, since a tilt speed of zero or below is
    // allowed.
    if (!std::isfinite(c.player.tiltSpeed) || std::fabs(c.player.tiltSpeed) > kMaxSpeed)
        problems.push_back("player tilt speed is " + Number(c.player.tiltSpeed));
    CheckVec(c.spawn.position, true, "spawn position", problems);
    CheckVec(c.spawn.rotation, false, "spawn rotation", problems);
    // The flag in the loop condition skips the whole list when it was too long.
    for (size_t i = 0; jetpacks && i < c.jetpackColors.size(); ++i)
        CheckColor(c.jetpackColors[i], "jet pack " + std::to_string(i) + " color", problems);
    for (size_t i = 0; checkpoints && i < c.checkpoints.size(); ++i) {
        const std::string what = "checkpoint " + std::to_string(i);
        CheckVec(c.checkpoints[i].position, true, what + " position", problems);
        CheckVec(c.checkpoints[i].rotation, false, what + " rotation", problems);
        CheckAmount(c.checkpoints[i].size, kMaxCoordinate, what + " size", "m", problems);
    }
    for (size_t i = 0; gates && i < c.gates.size(); ++i)
        CheckBlock(c.gates[i], "gate " + std::to_string(i), problems);
    CheckBlock(c.finishLine, "finish line", problems);
    CheckBlock(c.ground, "ground", problems);
    for (size_t i = 0; obstacles && i < c.obstacles.size(); ++i)
        CheckBlock(c.obstacles[i], "obstacle " + std::to_string(i), problems);
    for (size_t i = 0; endPoints && i < c.endPoints.size(); ++i)
        CheckVec(c.endPoints[i], true, "end point " + std::to_string(i), problems);
    for (size_t i = 0; rivals && i < c.rivals.size(); ++i) {
        const CourseRival& r = c.rivals[i];
        const std::string what = "rival " + std::to_string(i);
        // An overlong path skips the other checks of this rival only; the next rivals are still
        // checked.
        if (!CheckCount(r.path.size(), kMaxPathPoints, what + " path", "points", problems)) {
            paths = false;
            continue;
        }
        if (r.difficulty != "Easy" && r.difficulty != "Difficult")
            problems.push_back(what + " difficulty must be Easy or Difficult, is " + r.difficulty);
        CheckColor(r.color, what + " color", problems);
        CheckAmount(r.startSpeed, kMaxSpeed, what + " start speed", "", problems);
        // The points are still checked one by one after this, so a path with one bad point gets
        // both lines.
        if (r.path.size() < 2) problems.push_back(what + " path needs 2 points or more");
        for (size_t k = 0; k < r.path.size(); ++k)
            CheckVec(r.path[k], true, what + " path point " + std::to_string(k), problems);
    }

    // The racer starts among the things it races through, not kilometres away from them.
    if (!(checkpoints && gates && endPoints && rivals && paths)) return problems;
    // Obstacles and ground do not widen the area, which is why the obstacle flag is missing from
    // the condition above.
    Bounds area;
    for (const CourseRing& ring : c.checkpoints) area.Add(ring.position);
    for (const CourseBlock& g : c.gates) area.Add(g.position);
    area.Add(c.finishLine.position);
    for (const auto& p : c.endPoints) area.Add(p);
    for (const CourseRival& r : c.rivals)
        for (const auto& p : r.path) area.Add(p);
    const std::vector<float>& s = c.spawn.position;
    // A malformed spawn is already listed, and an empty box would put it infinitely far away and
    // add a misleading line.
    if (!area.Empty() && s.size() == 3 &&
        std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); })) {
        const float away = area.Distance({s[0], s[1], s[2]});
        // With the box ending at x = 1000, a spawn at x = 1500 is just accepted and one at x =
        // 1600 is refused as 600 m outside.
        if (away > kSpawnMargin)
            problems.push_back("spawn position is " + Number(std::round(away)) +
                               " m outside the course (at most " + Number(kSpawnMargin) + " m)");
    }
    return problems;
}

// The path comes without its extension. The caller gets either a course with no problems or
// nullopt, with the problems logged in one message.
std::optional<CourseData> LoadCourse(std::string_view path, std::vector<std::string>* problemsOut) {
    std::vector<std::string> problems;
    const std::string full = engine::Resources::PathOf(std::string(path) + ".json");
    CourseData course;
    // `file` stays in scope in the else branch, where its text is parsed.
    if (const engine::ReadResult file = engine::Files::Read(full); !file) {
        problems.push_back("the file " + full + " cannot be read: " + file.error);
    } else {
        nlohmann::json j;
        std::string error;
        if (!engine::json_detail::ParseText(file.text, j, error)) {
            problems.push_back("the file " + full + " is " + error);
        } else {
            // Field by field, so that every damaged field is listed, not only the first.
            const engine::JsonResult r = engine::Json::ReadFieldsTree(j, course);
            if (!r) problems.push_back("the file " + full + " holds " + r.error);
            // Warnings count as problems here, so a course that was read with a warning is refused
            // too.
            problems.insert(problems.end(), r.warnings.begin(), r.warnings.end());
            // The checks run only after a read without error, so their lines never stem from a
            // failed one.
            if (r) {
                const auto checks = CheckCourse(course);
                problems.insert(problems.end(), checks.begin(), checks.end());
            }
        }
    }
    // Replaces what the caller's list held, and so empties it on success.
    if (problemsOut) *problemsOut = problems;
    if (!problems.empty()) {
        std::string message = "Course '" + std::string(path) + "' is refused:";
        for (const auto& p : problems) message += "\n  " + p;
        engine::Log::Error(message);
        return std::nullopt;
    }
    return course;
}

// Any length but 3 gives the fallback; in a checked course that is only an optional vector left
// empty.
glm::vec3 CourseVec3(const std::vector<float>& v, glm::vec3 fallback) {
    return v.size() == 3 ? glm::vec3(v[0], v[1], v[2]) : fallback;
}

glm::vec4 CourseColor(const std::vector<float>& v, glm::vec4 fallback) {
    // Three numbers make an opaque color; a fourth sets the alpha.
    if (v.size() == 3) return {v[0], v[1], v[2], 1.0f};
    if (v.size() == 4) return {v[0], v[1], v[2], v[3]};
    return fallback;
}

#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A smooth path through control points (centripetal Catmull-Rom, so no loops or cusps at uneven
// spacing), open or closed. Points are in the object's local space: moving the object moves the
// path. Distances are along the curve, in world units.
class SplinePath : public Component {
  public:
    const std::vector<glm::vec3>& points() const { return points_; }
    void SetPoints(std::vector<glm::vec3> localPoints);
    bool closed() const { return closed_; }
    void SetClosed(bool closed);

    float Length();
    // World position and unit direction at a distance along the path; a closed path wraps, an open
    // one clamps to its ends. A path without length answers its first point and the object's
    // forward direction.
    glm::vec3 PointAtDistance(float distance);
    glm::vec3 DirectionAtDistance(float distance);

  private:
    struct Sample {
        float u;  // segment index plus fraction
        float distance;
    };
    void Refresh();
    glm::vec3 Evaluate(float u) const;  // world space
    float ParamAtDistance(float distance) const;
    int SegmentCount() const;

    std::vector<glm::vec3> points_;
    bool closed_ = false;
    bool dirty_ = true;
    glm::mat4 builtFor_{0.0f};
    std::vector<glm::vec3> world_;
    std::vector<Sample> table_;
};

}  // namespace engine

/*
 * Remembers the pose each rigidbody found had at the latest fixed step and turns it into a
 * correction for drawing. Correction and Offset both go through Blend, which finds the owning
 * body, checks its record and interpolates.
 */
#include "engine/render/pose_history.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace engine::render {

void PoseHistory::OnFixedStep(float) {
    // Drops the records of bodies that are gone before the live ones are written again.
    for (auto it = before_.begin(); it != before_.end();)
        it = it->second.body ? std::next(it) : before_.erase(it);
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) {
        const Transform& t = rb->transform();
        before_[rb] = {Handle<Rigidbody>(rb), t.position(), t.rotation()};
    }
}

bool PoseHistory::Blend(const GameObject& go, glm::vec3& position, glm::quat& rotation,
                        const Rigidbody*& body) const {
    body = go.GetComponentInParent<Rigidbody>();
    if (!body || body->isKinematic()) return false;
    auto it = before_.find(body);
    // An address can be reused by a newer body, so the handle must still lead to this one.
    if (it == before_.end() || it->second.body.Get() != body) return false;
    const TimeState& time = World::Current().time();
    // With a 0.02 s step and 0.005 s accumulated, alpha is 0.25, a quarter of the way to the
    // current pose.
    const float alpha = static_cast<float>(
        std::clamp(time.fixedAccumulator / std::max(time.fixedDeltaTime, 1e-6), 0.0, 1.0));
    const Transform& t = body->transform();
    position = glm::mix(it->second.position, t.position(), alpha);
    rotation = glm::slerp(it->second.rotation, t.rotation(), alpha);
    return true;
}

glm::mat4 PoseHistory::Correction(const GameObject& go) const {
    glm::vec3 p;
    glm::quat r;
    const Rigidbody* body = nullptr;
    if (!Blend(go, p, r, body)) return glm::mat4(1.0f);
    const Transform& t = body->transform();
    const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r);
    const glm::mat4 now =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Undoes the current pose, then applies the blended one, so children of the body move rigidly
    // with it.
    return drawn * glm::inverse(now);
}

glm::vec3 PoseHistory::Offset(const GameObject& go) const {
    glm::vec3 p;
    glm::quat r;
    const Rigidbody* body = nullptr;
    if (!Blend(go, p, r, body)) return glm::vec3(0.0f);
    return p - body->transform().position();
}

}  // namespace engine::render

#include "race/ragdoll_controller.h"

#include "engine/physics/collider.h"

using namespace engine;

void RagdollController::Awake() {
    m_Rigidbody = GetComponent<Rigidbody>();
    // Its own animator first, then the first one among the children.
    Anim = gameObject().GetComponentInChildren<Animator>();
    if (!m_Rigidbody)
        Log::Warning("RagdollController on '" + gameObject().name() + "' has no body");
    if (!Anim) Log::Warning("RagdollController on '" + gameObject().name() + "' has no animator");
}

void RagdollController::Start() {
    TakeRestPoses();
    ToggleRagdoll(false);
}

void RagdollController::TakeRestPoses() {
    restTaken_ = true;
    rest_.clear();
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(true)) {
        if (rb == m_Rigidbody.Get() || &rb->gameObject() == &gameObject()) continue;
        Transform& t = rb->transform();
        rest_.push_back({&t, t.localPosition(), t.localRotation()});
    }
}

void RagdollController::RestorePoses() {
    // Parents before children (the order they were found in), so nested limbs land right.
    for (const RestPose& pose : rest_) {
        Transform* t = pose.limb.Get();
        if (!t) continue;
        t->SetLocalPosition(pose.position);
        t->SetLocalRotation(pose.rotation);
    }
}

void RagdollController::ToggleRagdoll(bool toggle) {
    if (!restTaken_) TakeRestPoses();
    Rigidbody* main = m_Rigidbody.Get();
    // The figure is thrown on with the speed the body had when it hit, up and turning.
    const glm::vec3 carried =
        main && toggle && !main->isKinematic() ? main->velocity() : glm::vec3(0.0f);

    // Solid colliders follow the switch; a disabled trigger comes on with the ragdoll, an
    // enabled one is left alone.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
        if (!c->isTrigger()) c->SetEnabled(toggle);
        if (!c->enabled()) c->SetEnabled(toggle);
    }
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
        rb->SetIsKinematic(!toggle);
        rb->SetUseGravity(true);
        if (rb == main) continue;
        // A limb's body takes part only in the ragdoll: while animated its object simply moves
        // with the figure, and it comes back into the world where the figure is.
        rb->SetEnabled(toggle);
        if (!toggle) continue;
        rb->SetVelocity(carried + kThrow);
        rb->SetAngularVelocity(kTumble);
    }
    if (!toggle) RestorePoses();
    for (Collider* c : gameObject().GetComponents<Collider>()) c->SetEnabled(!toggle);
    if (main) main->SetIsKinematic(toggle);
    if (Animator* anim = Anim.Get()) anim->SetEnabled(!toggle);
}

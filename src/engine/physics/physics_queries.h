#pragma once
// Native queries shared by the physics sources: which collider a hit belongs to, a broadphase walk
// that rules out queries far from everything, and the sweep and overlap collectors.
#include <vector>

#include "engine/physics/physics_internal.h"

namespace engine {

// The collider a native hit belongs to: every shape carries its collider, and a compound's child
// is found by its index.
Collider* ResolveCollider(const btCollisionObject* object, int childIndex);

// Whether any object in play (not parked) that `counts` accepts has bounds meeting the box: a
// walk of the broadphase trees that lets a query far from everything skip the exact tests.
template <class Counts>
bool AnyInBox(const btDbvtBroadphase& bp, const btVector3& lo, const btVector3& hi,
              Counts&& counts) {
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    constexpr int kDepth = 64;
    const btDbvtNode* stack[kDepth];
    for (const btDbvt& tree : bp.m_sets) {
        int n = 0;
        if (tree.m_root) stack[n++] = tree.m_root;
        while (n > 0) {
            const btDbvtNode* node = stack[--n];
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                if (proxy->m_collisionFilterGroup != 0 && counts(*proxy)) return true;
            } else if (n + 2 > kDepth) {
                return true;  // deeper than any tree of a game's size: let the exact test decide
            } else {
                stack[n++] = node->childs[0];
                stack[n++] = node->childs[1];
            }
        }
    }
    return false;
}
inline bool AnyInBox(const btDbvtBroadphase& bp, const btVector3& lo, const btVector3& hi) {
    return AnyInBox(bp, lo, hi, [](const btBroadphaseProxy&) { return true; });
}

// Collects every object a shape sweep touches.
struct SweepAll : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* skip = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool wantTriggers = true;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override;
};

// Collects every object a probe overlaps.
struct OverlapAll : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    const btCollisionObject* skip = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool wantTriggers = true;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override;
};

}  // namespace engine

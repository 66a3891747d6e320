/*
 * Writes the target's position plus the offset, skipping a missing target.
 */
#include "race/follow_cam.h"

void FollowCam::LateUpdate() {
    if (GameStart && Target) transform().SetPosition(Target->position() + Offset);
}

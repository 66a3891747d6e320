/*
 * Turns the state of the race into input once per poll. Poll gives the briefing and the revive
 * offer the whole turn while either shows; otherwise Decide works out the controls and either
 * Touch or Keyboard delivers them. Keyboard rewrites its axes and keys on each call, but touch
 * presses last across polls, so each Finger remembers whether it is down and must be lifted when
 * touch control stops. Taps on the two panels keep their own pointer ids and state, apart from the
 * flying fingers.
 */
#include "race/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_controls.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "kilnworks/klw_game_controller.h"
#include "kilnworks/save_data.h"
#include "race/input_manager.h"
#include "race/player.h"
#include "race/player_reviver.h"
#include "race/the_game_manager.h"

using namespace engine;

namespace {

constexpr float kDegrees = 57.29578f;
// Degrees of heading error that give a full stick.
constexpr float kFullStick = 12.0f;
constexpr float kFullRoll = 15.0f;
constexpr float kDeadStick = 0.02f;

// Maps an angle to -1..1 with the end reached at `full` degrees: 6 of 12 gives 0.5. Results under
// 0.02, less than 0.24 degrees on that scale, become 0 so that tiny errors leave the stick at
// rest.
float Stick(float degrees, float full) {
    const float v = std::clamp(degrees / full, -1.0f, 1.0f);
    return std::abs(v) < kDeadStick ? 0.0f : v;
}

InputManager* FlightOf(Player* p) {
    return p ? p->GetComponent<InputManager>() : nullptr;
}

glm::vec2 RectCentre(GameObject& go) {
    RectTransform* rt = RectTransform::Of(go);
    return rt ? rt->worldRect().center() : glm::vec2(0.0f);
}

}  // namespace

bool Autopilot::Clear(const glm::vec3& from, const glm::vec3& dir, float range) const {
    RaycastHit hit;
    // Start clear of the racer's own body (a sweep that begins overlapping a shape costs a
    // penetration solve and reports nothing); triggers are flown through, only solids matter.
    const float skip = kProbeRadius + kProbeClearance;
    // The sweep starts 2.5 + 1.5 = 4 ahead, so a range of 25 sweeps the remaining 21. At 4 or less
    // nothing is left to sweep and the way counts as clear.
    if (range <= skip) return true;
    return !Physics::SphereCast(from + dir * skip, kProbeRadius, dir, hit, range - skip, false);
}

glm::vec3 Autopilot::AvoidObstacles(const glm::vec3& from, const glm::vec3& want, float range,
                                    const glm::quat& attitude) const {
    if (Clear(from, want, range)) return want;
    // Fan out round the wanted direction, nearest angles first, sideways before up and down.
    const glm::vec3 up = attitude * glm::vec3(0, 1, 0);
    // The small offset keeps normalize from dividing by zero when the wanted direction runs
    // parallel to up.
    const glm::vec3 side = glm::normalize(glm::cross(up, want) + glm::vec3(1e-4f));
    static constexpr std::array<float, 6> kAngles{15, 30, 45, 60, 80, 100};
    for (float a : kAngles) {
        const float r = a / kDegrees;
        // With up along +Y and the wanted direction along +Z, the order is right, left, up, down.
        // A fully blocked view costs 24 sweeps on top of the first one.
        const glm::vec3 options[] = {glm::angleAxis(r, up) * want, glm::angleAxis(-r, up) * want,
                                     glm::angleAxis(-r, side) * want,
                                     glm::angleAxis(r, side) * want};
        for (const glm::vec3& d : options)
            if (Clear(from, d, range)) return d;
    }
    return want;
}

Autopilot::Controls Autopilot::Decide() {
    Controls c;
    TheGameManager* gm = TheGameManager::Instance();
    Player* player = gm ? dynamic_cast<Player*>(gm->ThePlayer.Get()) : nullptr;
    InputManager* flight = FlightOf(player);
    if (!player || !flight || !flight->isActiveAndEnabled() || player->isDead ||
        player->HasFinished())
        return c;
    Transform* cp = gm->GetCurrentCheckpoint();
    if (!cp || !cp->gameObject().activeInHierarchy()) return c;

    Transform& racer = player->transform();
    const glm::vec3 pos = racer.position();
    const glm::quat rot = racer.rotation();
    const glm::vec3 toRing = cp->position() - pos;
    const float dist = glm::length(toRing);
    if (dist < 1e-3f) return c;

    // Come in along the ring's axis: aim at a point on that axis short of the ring, closing in.
    glm::vec3 axis = cp->forward();
    // A ring can be met from either side; turning the axis along the flight puts the aim point on
    // the racer's side of it.
    if (glm::dot(axis, toRing) < 0.0f) axis = -axis;
    // From 50 m away the aim lies 20 m short of the ring, and from 75 m on it stays 30 m short. It
    // slides into the centre as the distance shrinks.
    glm::vec3 aim = cp->position() - axis * std::min(dist * 0.4f, 30.0f);
    glm::vec3 want = aim - pos;
    // Keeps normalize away from a zero-length vector; toRing has already passed the same length
    // test.
    if (glm::length(want) < 1e-3f) want = toRing;
    want = glm::normalize(want);

    const float speed = player->RB ? glm::length(player->RB->velocity()) : 30.0f;
    // Looks 1.5 s of flight ahead: a speed of 30 gives 45. The call below also cuts this to the
    // ring's distance, so that solids behind the ring cause no detour.
    const float look = std::clamp(speed * 1.5f, 25.0f, 70.0f);
    const glm::vec3 go = AvoidObstacles(pos, want, std::min(look, dist), rot);
    // The exact comparison works because AvoidObstacles hands `want` back untouched. It also reads
    // false when no direction was clear.
    const bool detour = go != want;

    // In the racer's own frame x is right, y up and z ahead. A direction of (0.1, 0, 0.995) is
    // about 5.7 degrees to the right and gives a stick of about 0.48.
    const glm::vec3 local = glm::inverse(rot) * go;
    const float yawErr = std::atan2(local.x, local.z) * kDegrees;
    const float pitchErr = std::atan2(local.y, std::hypot(local.x, local.z)) * kDegrees;
    c.x = Stick(yawErr, kFullStick);
    c.y = Stick(pitchErr, kFullStick);

    // Keep the wings level: a raised right wing is rolled down.
    const glm::vec3 right = rot * glm::vec3(1, 0, 0);
    // Rounding can push right.y just past 1, where asin would return NaN. A bank of 7.5 degrees
    // gives a roll of 0.5.
    const float bank = std::asin(std::clamp(right.y, -1.0f, 1.0f)) * kDegrees;
    c.roll = Stick(bank, kFullRoll);

    const float err = std::max(std::abs(yawErr), std::abs(pitchErr));
    // The last sweep runs along the nose rather than along `go`, and stands last so that it is
    // made only when the cheaper tests pass. Boost needs an error under 6 degrees and brake one
    // over 50, so the two are never held together.
    c.boost = !detour && err < 6.0f && dist > 90.0f && Clear(pos, racer.forward(), 90.0f);
    c.brake = err > 50.0f && dist < 45.0f;
    return c;
}

bool Autopilot::AnswerRevive() {
    TheGameManager* gm = TheGameManager::Instance();
    Player* player = gm ? dynamic_cast<Player*>(gm->ThePlayer.Get()) : nullptr;
    PlayerReviver* reviver = player ? player->GetComponent<PlayerReviver>() : nullptr;
    GameObject* panel = reviver ? reviver->revivePanel.Get() : nullptr;
    const bool open = panel && panel->activeInHierarchy();
    // A tap is a press now and its release at the next poll.
    if (tapDown_) {
        // Released even if the panel has closed since the press, so the pointer does not stay
        // down.
        EventSystem::current().PointerUp(tapId_, tapAt_);
        tapDown_ = false;
        return open;
    }
    if (!open) return false;
    Button* revive = reviver->reviveButton.Get();
    const bool canRevive = revive && revive->gameObject().activeInHierarchy();
    Button* target = canRevive ? revive : reviver->declineButton.Get();
    if (!target) return true;
    if (canRevive) {
        // One video at a time: ask again only when the last one came to nothing for a while.
        const double now = Time::unscaledTime();
        // lastReviveTap_ starts at -1e9, so the first offer is never held back by this wait.
        if (reviver->IsWaitingForReward() && now - lastReviveTap_ < kReviveRetry) return true;
        lastReviveTap_ = now;
    }
    tapAt_ = RectCentre(target->gameObject());
    EventSystem::current().PointerDown(tapId_, tapAt_);
    tapDown_ = true;
    return true;
}

bool Autopilot::DismissBriefing() {
    using ZelvikGames::Kilnworks::KLW_GameController;
    auto* gc = FindObjectOfType<KLW_GameController>();
    GameObject* brief = gc ? gc->Interface.LevelBrief.Get() : nullptr;
    Button* button =
        brief && brief->activeInHierarchy() ? brief->GetComponentInChildren<Button>() : nullptr;
    if (!button) {
        // The button went away under the finger, so the press is ended here.
        if (tap_.down) EventSystem::current().PointerUp(tap_.id, glm::vec2(0.0f));
        tap_.down = false;
        return false;
    }
    // Down on one poll, up on the next; a tap that landed on a cover is tried again.
    const glm::vec2 at = RectCentre(button->gameObject());
    if (tap_.down) {
        EventSystem::current().PointerUp(tap_.id, at);
        tap_.down = false;
        // Two polls pass idle, the third presses, and the one after releases and starts the count
        // again.
        tap_.polls = 0;
    } else if (++tap_.polls >= 3) {
        EventSystem::current().PointerDown(tap_.id, at);
        tap_.down = true;
    }
    return true;
}

void Autopilot::Poll(InputState& state) {
    if (DismissBriefing() || AnswerRevive()) {
        last_ = {};
        // Either kind of control may have been in use on the last poll, so fingers are lifted and
        // neutral axes and keys are written too.
        ReleaseTouches();
        Keyboard(state, last_);
        return;
    }
    last_ = Decide();
    TheGameManager* gm = TheGameManager::Instance();
    InputManager* flight = FlightOf(gm ? dynamic_cast<Player*>(gm->ThePlayer.Get()) : nullptr);
    if (flight && flight->CurrentControls == InputManager::Controls::Mobile) {
        Touch(*flight, last_);
        return;
    }
    ReleaseTouches();
    Keyboard(state, last_);
}

void Autopilot::Keyboard(InputState& state, const Controls& c) const {
    Controls k = c;
    // The flight negates the stick's pitch unless the invert-axis option is on; a person
    // flying inverted pulls the other way.
    using ZelvikGames::Kilnworks::SaveData;
    if (SaveData::Instance && SaveData::Instance->InvertAxis) k.y = -k.y;
    state.axes["Horizontal"] = k.x;
    state.axes["Vertical"] = k.y;
    state.axes["Roll"] = k.roll;
    // Written on each call, false included, so a key held on the last poll is let go.
    state.keys.set(static_cast<size_t>(KeyCode::LeftShift), k.boost);
    state.keys.set(static_cast<size_t>(KeyCode::Space), k.brake);
}

// With polls at 0 after the press, the next two calls raise it to 1 and 2 and leave the finger
// alone; the third lifts it unless the control reports being held.
bool Autopilot::Missed(Finger& finger, bool controlHeld) {
    if (!finger.down) return false;
    // A press is delivered at the next frame's input phase: give it a frame to land.
    if (++finger.polls < 3 || controlHeld) return false;
    EventSystem::current().PointerUp(finger.id, glm::vec2(0.0f));
    finger.down = false;
    return true;
}

void Autopilot::HoldButton(const std::string& name, Finger& finger, bool hold) {
    OnScreenButton* button = hold || finger.down ? OnScreenInput::FindButton(name) : nullptr;
    Missed(finger, button && button->IsHeld());
    // Missed may just have lifted the finger; the states then differ again and the press is
    // repeated in this same call.
    if (hold == finger.down) return;
    if (!hold) {
        EventSystem::current().PointerUp(finger.id, glm::vec2(0.0f));
        finger.down = false;
        return;
    }
    // The finger stays up when the button cannot be found, so the press is tried again on the next
    // poll.
    if (!button) return;
    EventSystem::current().PointerDown(finger.id, RectCentre(button->gameObject()));
    finger.down = true;
    finger.polls = 0;
}

void Autopilot::Touch(const InputManager& input, const Controls& c) {
    Controls k = c;
    using ZelvikGames::Kilnworks::SaveData;
    if (SaveData::Instance && SaveData::Instance->InvertAxis) k.y = -k.y;
    OnScreenJoystick* stick = OnScreenInput::FindJoystick(input.MoveJoystick);
    RectTransform* rt = stick ? RectTransform::Of(stick->gameObject()) : nullptr;
    if (rt) {
        Missed(stick_, stick->IsHeld());
        const Rect r = rt->worldRect();
        const glm::vec2 half = r.size() * 0.5f * stick->range;
        glm::vec2 v(k.x, k.y);
        // A full diagonal of (1, 1) has length 1.41 and becomes (0.71, 0.71), which keeps the
        // finger within the stick's reach.
        if (glm::length(v) > 1.0f) v = glm::normalize(v);
        const glm::vec2 at = r.center() + v * half;
        if (!stick_.down) {
            EventSystem::current().PointerDown(stick_.id, at);
            stick_.down = true;
            stick_.polls = 0;
        } else {
            // A finger that is down is only moved, and a neutral stick holds it at the centre.
            EventSystem::current().PointerMove(stick_.id, at);
        }
    }
    // The touch flight reads roll as -1 for the left button and 1 for the right one.
    HoldButton(input.RollLeft, rollLeft_, k.roll < -0.5f);
    // The buttons know no half press: roll must pass 0.5, which is 7.5 degrees of bank.
    HoldButton(input.RollRight, rollRight_, k.roll > 0.5f);
    HoldButton("Boost", boost_, k.boost);
    HoldButton("Brake", brake_, k.brake);
}

// The two tap pointers are left out on purpose of their timing: Poll calls this right after a
// panel tap goes down, and lifting them here would cut the tap short.
void Autopilot::ReleaseTouches() {
    for (Finger* f : {&stick_, &rollLeft_, &rollRight_, &boost_, &brake_}) {
        if (!f->down) continue;
        EventSystem::current().PointerUp(f->id, glm::vec2(0.0f));
        f->down = false;
    }
}

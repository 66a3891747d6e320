#include "race/input_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/input/on_screen_controls.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "kilnworks/save_data.h"
#include "race/the_game_manager.h"

using namespace engine;
using ZelvikGames::Kilnworks::SaveData;

namespace {

constexpr glm::vec4 kBoostFlame{0.0f, 1.0f, 1.0f, 1.0f};
// "#FF945A"
constexpr glm::vec4 kCruiseFlame{1.0f, 148.0f / 255.0f, 90.0f / 255.0f, 1.0f};

constexpr float kFovCruise = 60.0f;
constexpr float kFovBoost = 75.0f;
constexpr float kFovBrake = 50.0f;

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Euler angles in degrees, Z then X then Y, as the Transform takes them.
glm::quat FromEuler(const glm::vec3& d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

// Normalised linear interpolation the short way round.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

Image* BoostBar() {
    TheGameManager* gm = TheGameManager::Instance();
    return gm ? gm->NosFillBar : nullptr;
}

}  // namespace

void InputManager::Awake() {
    if (!Application::isEditor()) CurrentControls = Controls::Mobile;
    if (CurrentControls == Controls::Mobile) {
        if (ControlsPanel) ControlsPanel->SetActive(true);
        Cursor::SetLockState(CursorLockMode::None);
    } else if (ControlsPanel) {
        ControlsPanel->SetActive(false);
    }
}

void InputManager::Start() {
    RB = GetComponent<Rigidbody>();
}

void InputManager::Update() {
    if (CurrentControls == Controls::PC)
        SamplePC();
    else
        SampleMobile();
}

void InputManager::SamplePC() {
    InputX = Input::GetAxis("Horizontal");
    InputY = Input::GetAxis("Vertical");
    RollInput = Input::GetAxis("Roll");
    if (Input::GetKeyDown(KeyCode::LeftShift)) PressBoost();
    if (Input::GetKeyUp(KeyCode::LeftShift)) ReleaseBoost();
    if (Input::GetKeyDown(KeyCode::Space)) Brake(true);
    if (Input::GetKeyUp(KeyCode::Space)) Brake(false);
}

void InputManager::SampleMobile() {
    InputX = std::clamp(OnScreenInput::GetJoystickHorizontal(MoveJoystick), -1.0f, 1.0f);
    InputY = std::clamp(OnScreenInput::GetJoystickVertical(MoveJoystick), -1.0f, 1.0f);
    if (OnScreenInput::GetButton(RollLeft))
        RollInput = -1.0f;
    else if (OnScreenInput::GetButton(RollRight))
        RollInput = 1.0f;
    else
        RollInput = 0.0f;
    if (OnScreenInput::GetButtonDown("Boost")) PressBoost();
    if (OnScreenInput::GetButtonUp("Boost")) ReleaseBoost();
    if (OnScreenInput::GetButtonDown("Brake")) Brake(true);
    if (OnScreenInput::GetButtonUp("Brake")) Brake(false);
}

void InputManager::PressBoost() {
    StopCoroutine("FillBoost");
    StartCoroutine("StartBoost", StartBoost());
}

void InputManager::ReleaseBoost() {
    StopCoroutine("StartBoost");
    StartCoroutine("FillBoost", FillBoost());
}

void InputManager::Brake(bool IsBrake) {
    Velocity = IsBrake ? kBrake : kCruise;
    TweenFieldOfView(IsBrake ? kFovBrake : kFovCruise);
}

void InputManager::BoostOn() {
    Velocity = kBoost;
    TweenFieldOfView(kFovBoost);
    SetFlameColor(kBoostFlame);
}

void InputManager::BoostOff() {
    Velocity = kCruise;
    TweenFieldOfView(kFovCruise);
    SetFlameColor(kCruiseFlame);
}

void InputManager::TweenFieldOfView(float degrees) {
    // A new tween from the current value each time; earlier ones keep running beside it.
    if (!MainCamera) return;
    VirtualCamera* cam = MainCamera;
    Tweens::To(
        cam, [cam] { return cam->fieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); },
        degrees, 1.0f);
}

void InputManager::SetFlameColor(const glm::vec4& color) {
    for (ParticleSystem* ps : Particles)
        if (ps) ps->startColor = color;
}

Routine InputManager::StartBoost() {
    BoostOn();
    Image* bar = BoostBar();
    for (;;) {
        co_await WaitSeconds(1.0f);
        float fill = 0.0f;
        if (bar) {
            // The fill tween has not moved the bar yet: this reads the fill before this step.
            Tweens::To(
                bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                std::clamp(bar->fillAmount() - 0.1f, 0.0f, 1.0f), 0.8f);
            fill = bar->fillAmount();
        }
        if (fill <= 0.0f) {
            BoostOff();
            co_await NextFrame();
            co_return;
        }
    }
}

Routine InputManager::FillBoost() {
    BoostOff();
    Image* bar = BoostBar();
    for (;;) {
        co_await WaitSeconds(1.0f);
        float fill = 1.0f;
        if (bar) {
            Tweens::To(
                bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                std::clamp(bar->fillAmount() + 0.1f, 0.0f, 1.0f), 0.8f);
            fill = bar->fillAmount();
        }
        if (fill >= 1.0f) {
            co_await NextFrame();
            co_return;
        }
    }
}

void InputManager::FixedUpdate() {
    if (!RB) return;
    const float step = Time::fixedDeltaTime();
    const glm::quat rotation = RB->rotation();

    RB->SetVelocity(rotation * glm::vec3(0, 0, 1) * Velocity * step);

    // The readout heads for the new speed over a second; a new tween every step.
    const int target = static_cast<int>(glm::length(RB->velocity())) * 10;
    Tweens::To(
        this, [this] { return vel; }, [this](int v) { vel = v; }, target, 1.0f);
    if (TheGameManager* gm = TheGameManager::Instance())
        if (gm->SpeedText) gm->SpeedText->text = std::to_string(vel);

    const bool invert = SaveData::Instance && SaveData::Instance->InvertAxis;
    const float pitch = InputY * TiltSpeed;
    X_Rot = AngleAxis(invert ? pitch : -pitch, {1, 0, 0});
    Y_Rot = AngleAxis(InputX * TiltSpeed, {0, 1, 0});
    Z_Rot = AngleAxis(-(RollInput * TiltSpeed), {0, 0, 1});

    if (transform().childCount() > 0) {
        Transform* model = transform().GetChild(0);
        const glm::vec3 e = model->localEulerAngles();
        const glm::quat bank = FromEuler({e.x, e.y, InputX * -30.0f});
        Tweens::To(
            &model->gameObject(), [model] { return model->localRotation(); },
            [model](glm::quat q) { model->SetLocalRotation(q); }, bank, 1.0f);
    }

    if (InputX != 0.0f || InputY != 0.0f || RollInput != 0.0f) {
        RB->MoveRotation(rotation * X_Rot * Y_Rot * Z_Rot);
    } else {
        float yaw = std::fmod(RB->transform().eulerAngles().y, 360.0f);
        if (yaw < 0.0f) yaw += 360.0f;
        X_Rot = FromEuler({0.0f, yaw, 0.0f});
        RB->MoveRotation(Nlerp(rotation, X_Rot, std::clamp(step * 2.5f, 0.0f, 1.0f)));
    }

    const glm::vec3 p = RB->position();
    if (p.y > kCeiling) RB->SetPosition({p.x, kCeiling, p.z});
}

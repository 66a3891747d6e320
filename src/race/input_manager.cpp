#include "race/input_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/math.h"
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

// The field of view, the speed readout and the model's bank each ease to a new goal over 1 s.
constexpr float kEaseSeconds = 1.0f;
// The speed readout shows ten times the body's units per second: a racing number, not metres.
constexpr int kReadoutPerUnit = 10;
// The model banks this many degrees against a full sideways stick.
constexpr float kBankDegrees = 30.0f;
// With the stick released the body levels out toward its heading at this share of the remaining
// turn per second (about 5 % per physics step: level within a second or two).
constexpr float kLevelRate = 2.5f;
// Boost drains, and the bar refills, a tenth of the bar every second (ten seconds from full to
// empty); each change is eased over most of the second.
constexpr float kBoostTick = 1.0f;
constexpr float kBoostStep = 0.1f;
constexpr float kBarEaseSeconds = 0.8f;

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Normalised linear interpolation the short way round.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

Image* BoostBar() {
    TheGameManager* gm = TheGameManager::Instance();
    return gm ? gm->NosFillBar.Get() : nullptr;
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
    VirtualCamera* cam = MainCamera.Get();
    if (!cam) return;
    Tweens::To(
        cam, [cam] { return cam->fieldOfView(); }, [cam](float v) { cam->SetFieldOfView(v); },
        degrees, kEaseSeconds);
}

void InputManager::SetFlameColor(const glm::vec4& color) {
    for (const Handle<ParticleSystem>& ps : Particles)
        if (ps) ps->startColor = color;
}

Routine InputManager::StartBoost() {
    BoostOn();
    for (;;) {
        co_await WaitSeconds(kBoostTick);
        float fill = 0.0f;
        // Looked up after every wait: the bar may have gone meanwhile.
        if (Image* bar = BoostBar()) {
            // The fill tween has not moved the bar yet: this reads the fill before this step.
            Tweens::To(
                bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                std::clamp(bar->fillAmount() - kBoostStep, 0.0f, 1.0f), kBarEaseSeconds);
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
    for (;;) {
        co_await WaitSeconds(kBoostTick);
        float fill = 1.0f;
        if (Image* bar = BoostBar()) {
            Tweens::To(
                bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); },
                std::clamp(bar->fillAmount() + kBoostStep, 0.0f, 1.0f), kBarEaseSeconds);
            fill = bar->fillAmount();
        }
        if (fill >= 1.0f) {
            co_await NextFrame();
            co_return;
        }
    }
}

void InputManager::FixedUpdate() {
    Rigidbody* rb = RB.Get();
    if (!rb) return;
    const float step = Time::fixedDeltaTime();
    const glm::quat rotation = rb->rotation();

    rb->SetVelocity(rotation * glm::vec3(0, 0, 1) * Velocity * step);

    // The readout heads for the new speed over a second; a new tween every step.
    const int target = static_cast<int>(glm::length(rb->velocity())) * kReadoutPerUnit;
    Tweens::To(
        this, [this] { return vel; }, [this](int v) { vel = v; }, target, kEaseSeconds);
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
        const glm::quat bank = engine::FromEuler({e.x, e.y, InputX * -kBankDegrees});
        Tweens::To(
            &model->gameObject(), [model] { return model->localRotation(); },
            [model](glm::quat q) { model->SetLocalRotation(q); }, bank, kEaseSeconds);
    }

    if (InputX != 0.0f || InputY != 0.0f || RollInput != 0.0f) {
        rb->MoveRotation(rotation * X_Rot * Y_Rot * Z_Rot);
    } else {
        float yaw = std::fmod(rb->transform().eulerAngles().y, 360.0f);
        if (yaw < 0.0f) yaw += 360.0f;
        X_Rot = engine::FromEuler({0.0f, yaw, 0.0f});
        rb->MoveRotation(Nlerp(rotation, X_Rot, std::clamp(step * kLevelRate, 0.0f, 1.0f)));
    }

    const glm::vec3 p = rb->position();
    if (p.y > kCeiling) rb->SetPosition({p.x, kCeiling, p.z});
}

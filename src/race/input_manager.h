#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

// Turns input into flight: samples the touch controls or the keyboard every frame and drives the
// racer's body every physics step (speed by cruise, boost or brake; pitch, yaw and roll; banking
// of the model; levelling out; the altitude ceiling; the speed readout).
class InputManager : public engine::Component {
  public:
    enum class Controls { Mobile = 0, PC = 1 };

    static constexpr float kCeiling = 105.0f;
    static constexpr float kCruise = 1500.0f;
    static constexpr float kBoost = 2500.0f;
    static constexpr float kBrake = 1000.0f;

    engine::Handle<engine::VirtualCamera> MainCamera;
    Controls CurrentControls = Controls::Mobile;
    engine::Handle<engine::GameObject> ControlsPanel;
    std::string MoveJoystick = "Move Joystick";
    std::string RollLeft = "Roll Left";
    std::string RollRight = "Roll Right";
    // Speed factor: units per second is this times the physics step.
    float Velocity = kCruise;
    // Degrees per physics step at full input.
    float TiltSpeed = 1.5f;
    engine::Handle<engine::Rigidbody> RB;
    float InputX = 0.0f;
    float InputY = 0.0f;
    float RollInput = 0.0f;
    std::vector<engine::Handle<engine::ParticleSystem>> Particles;
    glm::quat X_Rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat Y_Rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat Z_Rot{1.0f, 0.0f, 0.0f, 0.0f};
    int vel = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void SamplePC();
    void SampleMobile();
    void Brake(bool IsBrake);
    void BoostOn();
    void BoostOff();
    void PressBoost();
    void ReleaseBoost();
    engine::Routine StartBoost();
    engine::Routine FillBoost();
    void TweenFieldOfView(float degrees);
    void SetFlameColor(const glm::vec4& color);
};

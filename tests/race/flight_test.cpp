#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/camera/virtual_camera.h"
#include "engine/input/input.h"
#include "engine/input/on_screen_button.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui.h"
#include "kilnworks/save_data.h"
#include "race/input_manager.h"
#include "race/the_game_manager.h"
#include "test_world.h"
#include "ui_fixture.h"

using namespace engine;
using ZelvikGames::Kilnworks::SaveData;

namespace {
constexpr glm::vec4 kCruiseFlame{1.0f, 148.0f / 255.0f, 90.0f / 255.0f, 1.0f};
constexpr glm::vec4 kBoostFlame{0.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

// A racer on its own in empty space (no gravity, so its motion is the flight's alone), with the
// touch controls on a 1920×1080 screen: the stick centred at (200, 200) with half size 100, roll
// buttons, boost and brake.
class FlightTest : public WorldTest {
  protected:
    FlightTest() {
        SaveData::Instance = std::make_unique<SaveData>();
        Screen::SetResolution(1920, 1080);
        GameObject* canvas = GameObject::Create("Controls Panel");
        canvas->AddComponent<Canvas>();
        MakeRect("Move Joystick", {100, 100, 200, 200}, canvas)
            ->AddComponent<OnScreenJoystick>(
                [](OnScreenJoystick& j) { j.controlName = "Move Joystick"; });
        int x = 1000;
        for (const char* name : {"Roll Left", "Roll Right", "Boost", "Brake"}) {
            buttonAt[name] = {static_cast<float>(x) + 50, 150};
            MakeRect(name, {static_cast<float>(x), 100, 100, 100}, canvas)
                ->AddComponent<OnScreenButton>([&](OnScreenButton& b) { b.controlName = name; });
            x += 200;
        }
        panel = canvas;

        speedText = GameObject::Create("Speed Text")->AddComponent<Text>();
        bar = GameObject::Create("NosFillBar")->AddComponent<Image>([](Image& i) {
            i.type = Image::Type::Filled;
        });
        GameObject::Create("Race Manager")->AddComponent<TheGameManager>([&](TheGameManager& m) {
            m.SpeedText = speedText;
            m.NosFillBar = bar;
        });

        camera = GameObject::Create("Follow Camera")->AddComponent<VirtualCamera>();
        racer = GameObject::Create("Player");
        racer->SetTag("Player");
        body = racer->AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetUseGravity(false); });
        racer->AddComponent<SphereCollider>();
        model = GameObject::Create("Model");
        model->transform().SetParent(&racer->transform(), false);
        flame = GameObject::Create("Flame")->AddComponent<ParticleSystem>(
            [](ParticleSystem& ps) { ps.startColor = kCruiseFlame; });
        input = racer->AddComponent<InputManager>([&](InputManager& im) {
            im.MainCamera = camera;
            im.ControlsPanel = panel;
            im.CurrentControls = InputManager::Controls::Mobile;
            im.TiltSpeed = 2.0f;
            im.Particles = {flame};
        });
        RunFrames(1);
    }

    GameObject* MakeRect(const std::string& name, Rect r, GameObject* parent) {
        GameObject* go = test_support::MakeRect(parent, name, r);
        go->AddComponent<Image>();
        return go;
    }

    EventSystem& events() { return EventSystem::current(); }
    void Press(const std::string& name) { events().PointerDown(FingerOf(name), buttonAt[name]); }
    void Release(const std::string& name) { events().PointerUp(FingerOf(name), buttonAt[name]); }
    int FingerOf(const std::string& name) {
        int i = 10;
        for (const char* n : {"Roll Left", "Roll Right", "Boost", "Brake"}) {
            if (name == n) return i;
            ++i;
        }
        return 0;
    }
    void Stick(glm::vec2 at) {
        if (!stickDown_)
            events().PointerDown(1, at);
        else
            events().PointerMove(1, at);
        stickDown_ = true;
    }
    void StickUp() {
        events().PointerUp(1, {200, 200});
        stickDown_ = false;
    }
    // Runs until the next physics step has been taken.
    void Step() {
        const double t = world().time().fixedTime;
        RunUntil([&] { return world().time().fixedTime > t; });
    }

    std::map<std::string, glm::vec2> buttonAt;
    GameObject* panel;
    Text* speedText;
    Image* bar;
    VirtualCamera* camera;
    GameObject* racer;
    GameObject* model;
    Rigidbody* body;
    ParticleSystem* flame;
    InputManager* input;

  private:
    bool stickDown_ = false;
};

TEST_F(FlightTest, TouchSampling) {
    struct Case {
        const char* what;
        std::vector<const char*> held;
        float roll;
    };
    const Case cases[] = {{"none", {}, 0.0f},
                          {"left", {"Roll Left"}, -1.0f},
                          {"right", {"Roll Right"}, 1.0f},
                          {"both: left wins", {"Roll Left", "Roll Right"}, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* b : c.held) Press(b);
        RunFrames(1);
        EXPECT_EQ(input->RollInput, c.roll);
        for (const char* b : c.held) Release(b);
        RunFrames(1);
    }
    // Far outside the stick's rectangle reads full over, never more.
    Stick({250, 200});
    RunFrames(1);
    EXPECT_NEAR(input->InputX, 0.5f, 1e-4f);
    Stick({900, 200});
    RunFrames(1);
    EXPECT_FLOAT_EQ(input->InputX, 1.0f);
    Stick({200, -500});
    RunFrames(1);
    EXPECT_FLOAT_EQ(input->InputY, -1.0f);
    EXPECT_NEAR(input->InputX, 0.0f, 1e-4f);
    StickUp();
    RunFrames(1);
    EXPECT_EQ(input->InputY, 0.0f);
}

TEST_F(FlightTest, KeyboardSampling) {
    input->CurrentControls = InputManager::Controls::PC;
    auto& keys = Input::Scripted();
    keys.SetAxis("Horizontal", -0.5f);
    keys.SetAxis("Roll", 1.0f);
    keys.Press(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_FLOAT_EQ(input->InputX, -0.5f);
    EXPECT_FLOAT_EQ(input->RollInput, 1.0f);
    EXPECT_EQ(input->Velocity, InputManager::kBoost);
    keys.Press(KeyCode::Space);
    RunFrames(1);
    EXPECT_EQ(input->Velocity, InputManager::kBrake);
    keys.Release(KeyCode::Space);
    RunFrames(1);
    EXPECT_EQ(input->Velocity, InputManager::kCruise);
    keys.Release(KeyCode::LeftShift);
    RunFrames(1);
    EXPECT_EQ(input->Velocity, InputManager::kCruise);
    EXPECT_EQ(flame->startColor, kCruiseFlame);
}

// Brake and boost each set speed, view and flames; neither knows of the other. The body flies at
// the factor times the physics step; each view change tweens over a second.
TEST_F(FlightTest, SpeedTable) {
    struct Case {
        const char* what;
        bool press;
        const char* button;
        float velocity;
        float fov;
        glm::vec4 flame;
    };
    const Case cases[] = {
        {"brake", true, "Brake", 1000, 50, kCruiseFlame},
        {"boost while braking", true, "Boost", 2500, 75, kBoostFlame},
        {"brake released, boost still held", false, "Brake", 1500, 60, kBoostFlame},
        {"boost released", false, "Boost", 1500, 60, kCruiseFlame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.press)
            Press(c.button);
        else
            Release(c.button);
        RunFrames(1);
        EXPECT_EQ(input->Velocity, c.velocity);
        EXPECT_EQ(flame->startColor, c.flame);
        Step();
        EXPECT_NEAR(glm::length(body->velocity()), c.velocity * 0.02f, 1e-3f);
        RunFor(1.1);
        EXPECT_NEAR(camera->fieldOfView(), c.fov, 1e-3f);
    }
}

// Boost drains a tenth a second while held and refills a tenth a second once released; pressed
// with an empty bar it still lasts about a second; released with a full bar it ends at once.
TEST_F(FlightTest, BoostBar) {
    Press("Boost");
    RunFor(3.9);
    EXPECT_NEAR(bar->fillAmount(), 0.7f, 1e-4f);
    Release("Boost");
    RunFrames(1);
    EXPECT_EQ(input->Velocity, InputManager::kCruise);
    RunFor(10);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);

    // Full bar: the refill ends at its first step without changing it.
    Press("Boost");
    RunFrames(1);
    Release("Boost");
    RunFrames(1);
    EXPECT_EQ(input->Velocity, InputManager::kCruise);
    RunFor(2);  // the last fill tween runs on after the routine has ended
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(world().RoutineCount(), 0u);

    // Empty bar: about one second of boost, then off by itself.
    bar->SetFillAmount(0.0f);
    Press("Boost");
    RunFor(0.9);
    EXPECT_EQ(input->Velocity, InputManager::kBoost);
    RunFor(0.2);
    EXPECT_EQ(input->Velocity, InputManager::kCruise);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    RunFrames(2);
    EXPECT_EQ(world().RoutineCount(), 0u);
}

// The readout trails the speed: at 30.7 units a second it heads for 300.
TEST_F(FlightTest, SpeedReadoutTarget) {
    input->Velocity = 1535.0f;
    RunFor(3);
    EXPECT_EQ(input->vel, 300);
    EXPECT_EQ(speedText->text, "300");
}

TEST_F(FlightTest, AltitudeCeiling) {
    struct Case {
        float y;
        float expect;
    };
    for (const Case& c : {Case{112.0f, 105.0f}, Case{100.0f, 100.0f}}) {
        SCOPED_TRACE(c.y);
        body->SetPosition({0, c.y, 0});
        Step();
        EXPECT_NEAR(body->position().y, c.expect, 1e-3f);
    }
}

// Stick up with invert off raises the nose; the option, changed between steps, turns it the other
// way from the next step on.
TEST_F(FlightTest, InvertAxisAtTheNextStep) {
    Stick({200, 290});
    RunFrames(1);
    Step();
    const float up = (body->rotation() * glm::vec3(0, 0, 1)).y;
    EXPECT_GT(up, 0.0f);
    EXPECT_NEAR(glm::angle(input->X_Rot), glm::radians(1.8f), 1e-4f);
    SaveData::Instance->InvertAxis = true;
    const glm::quat before = body->rotation();
    Step();
    Step();
    const glm::vec3 f0 = before * glm::vec3(0, 0, 1);
    const glm::vec3 f1 = body->rotation() * glm::vec3(0, 0, 1);
    EXPECT_LT(f1.y, f0.y);
}

// Without input the racer levels out toward its heading and does not turn further.
TEST_F(FlightTest, LevelsOutWithoutInput) {
    const glm::quat tilted = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(-25.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    body->SetRotation(tilted);
    RunFor(4);
    const glm::vec3 fwd = body->rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 up = body->rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(fwd.y, 0.0f, 0.01f);
    EXPECT_GT(up.y, 0.999f);
    // Heading close to where it was (the blend moves it a little), then held.
    const float yaw = racer->transform().eulerAngles().y;
    EXPECT_NEAR(yaw, 40.0f, 5.0f);
    RunFor(4);
    EXPECT_NEAR(racer->transform().eulerAngles().y, yaw, 0.01f);
}

// The model banks against the stick, over a second.
TEST_F(FlightTest, ModelBanksWithTheStick) {
    Stick({290, 200});
    RunFor(2);
    EXPECT_NEAR(model->transform().localEulerAngles().z, 360.0f - 27.0f, 0.5f);
    StickUp();
    RunFor(2);
    const float z = model->transform().localEulerAngles().z;
    EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 0.5f);
}

// Switched off, it samples and drives nothing.
TEST_F(FlightTest, DisabledSamplesAndDrivesNothing) {
    input->SetEnabled(false);
    Stick({290, 200});
    Press("Brake");
    body->SetVelocity({0, 0, 0});
    RunFor(1);
    EXPECT_EQ(input->InputX, 0.0f);
    EXPECT_EQ(input->Velocity, InputManager::kCruise);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

// On a device the touch panel shows whatever the scene chose; elsewhere PC hides it.
TEST_F(FlightTest, ControlsPanelByPlatform) {
    GameObject* other = GameObject::Create("Other Panel");
    auto* pc = GameObject::Create("PC Racer")->AddComponent<InputManager>([&](InputManager& im) {
        im.CurrentControls = InputManager::Controls::PC;
        im.ControlsPanel = other;
    });
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(pc->CurrentControls, InputManager::Controls::PC);

    world().app().device = true;
    auto* phone =
        GameObject::Create("Phone Racer")->AddComponent<InputManager>([&](InputManager& im) {
            im.CurrentControls = InputManager::Controls::PC;
            im.ControlsPanel = other;
        });
    EXPECT_TRUE(other->activeSelf());
    EXPECT_EQ(phone->CurrentControls, InputManager::Controls::Mobile);
}

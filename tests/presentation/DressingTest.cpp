// The small components scenes dress their objects with: a pulse on real time, a spinner, a
// rotation lock, a scene-load survivor and a press relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "presentation/CustomTriggerEvent.h"
#include "presentation/DontDestroyOnLoad.h"
#include "presentation/DontRotate.h"
#include "presentation/Rotate.h"
#include "presentation/UIScaleWave.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"

namespace {

using namespace engine;
using testing_support::EngineFixture;

/// Same orientation, whichever sign the quaternion has.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the dot product is the cosine of half the angle between them, so this tolerance
    // lets through about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f)
        << "angle apart: " << glm::degrees(glm::angle(a * glm::inverse(b)));
}

class DressingTest : public EngineFixture {};

TEST_F(DressingTest, TheScaleWavePulsesAroundOneOnRealTimeAndGivesTheScaleBackWhenDisabled) {
    SceneObject& button = Make("Next");
    // Not 1, so that two things show: the pulse sets the scale outright, running from 0.95 to 1.05
    // and not from 1.9 to 2.1, and disabling it brings back the 2 it found.
    button.transform().SetLocalScale(glm::vec3(2.0f));
    auto& wave = button.AddComponent<Varnok::Visual::UIScaleWave>();
    Time::SetTimeScale(0.0f);  // paused: the pulse goes on
    std::vector<float> scales;
    std::vector<double> upCrossings;  // real times the scale rose through 1
    for (int i = 0; i < 300; ++i) {
        Step();
        const glm::vec3 s = button.transform().localScale();
        ASSERT_FLOAT_EQ(s.x, s.y);
        ASSERT_FLOAT_EQ(s.x, s.z);
        // Once a period the scale passes from below 1 to 1 or above, so the time between two such
        // frames is one period.
        if (!scales.empty() && scales.back() < 1.0f && s.x >= 1.0f)
            upCrossings.push_back(engine.time().realtimeSinceStartup);
        scales.push_back(s.x);
    }
    EXPECT_EQ(Time::time(), 0.0f) << "game time stood still throughout";
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.95f, 1e-3f);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.05f, 1e-3f);
    ASSERT_GE(upCrossings.size(), 2u);
    // The period is 2 pi / 5, about 1.257 s. A crossing is noticed up to one frame late, so a gap
    // can be off by nearly a frame either way, and 1.5 frames leaves room for that.
    for (size_t i = 1; i < upCrossings.size(); ++i)
        EXPECT_NEAR(upCrossings[i] - upCrossings[i - 1], 2.0 * std::numbers::pi / 5.0, 1.5 * DT);

    // The scale is checked before another frame runs, so disabling must itself put it back.
    wave.SetEnabled(false);
    EXPECT_EQ(button.transform().localScale(), glm::vec3(2.0f));
    Step(10);
    EXPECT_EQ(button.transform().localScale(), glm::vec3(2.0f)) << "disabled, it leaves the scale alone";
}

/// A real step the clock has already taken when the pulse starts: a long session, or one absurd
/// step (a recording's dt of 1e38 once turned the win screen's button into NaN and hid it).
struct ClockCase {
    const char* name;
    // Real seconds passed in a single frame. At 2.6e6 a float can only move in steps of 0.25 s, so
    // a phase taken from a float clock would jerk. At 1e38, multiplying by the pulse's speed of 5
    // overflows a float to infinity, whose sine is NaN.
    float stepBefore;
};

class ScaleWaveClockTest : public EngineFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ScaleWaveClockTest, KeepsPulsingSmoothlyWhateverTheClockReads) {
    SceneObject& button = Make("Next");
    button.AddComponent<Varnok::Visual::UIScaleWave>();
    // One ordinary frame first, so that the pulse is already running when the large step arrives.
    Step();
    engine.Frame(GetParam().stepBefore);
    std::vector<float> scales;
    // Counted in frames and not read from the clock: after a step of 1e38 even a double no longer
    // changes when a frame's time is added.
    std::vector<int> upCrossings;  // frames the scale rose through 1
    for (int i = 0; i < 300; ++i) {
        Step();
        const float s = button.transform().localScale().x;
        ASSERT_TRUE(std::isfinite(s)) << "frame " << i;
        // No faster than the sine allows: amount x speed per second at the steepest.
        if (!scales.empty()) {
            // The steepest slope is 0.05 * 5 = 0.25 a second, or about 0.004 in a frame of 1/64 s.
            // The extra one percent is for rounding.
            ASSERT_LE(std::abs(s - scales.back()), 0.05f * 5.0f * DT * 1.01f) << "frame " << i;
        }
        if (!scales.empty() && scales.back() < 1.0f && s >= 1.0f) upCrossings.push_back(i);
        scales.push_back(s);
    }
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.95f, 1e-3f);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.05f, 1e-3f);
    ASSERT_GE(upCrossings.size(), 2u);
    for (size_t i = 1; i < upCrossings.size(); ++i)
        EXPECT_NEAR((upCrossings[i] - upCrossings[i - 1]) * DT, 2.0 * std::numbers::pi / 5.0, 1.5 * DT);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ScaleWaveClockTest,
                         ::testing::Values(ClockCase{"AfterAMonthOfPlay", 2.6e6f}, ClockCase{"AfterAHugeStep", 1e38f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TurnCase {
    // Multiplies `eulerAngles`, which are degrees a second about each axis; a negative speed turns
    // the other way.
    float speed;
    glm::vec3 eulerAngles;
    float timeScale;
};

class RotateTest : public EngineFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateTest, TurnsAboutItsOwnAxesByRateTimesSpeedTimesGameTime) {
    const TurnCase& c = GetParam();
    SceneObject& object = Make("Rays");
    // With this start the object's own x axis points along the world's y, so a turn about the
    // world's axes would fail the x and y cases.
    const glm::quat start = Transform::Euler({0.0f, 0.0f, 90.0f});  // so own and world axes differ
    object.transform().SetLocalRotation(start);
    auto& rotate = object.AddComponent<Varnok::Visual::Rotate>();
    rotate.speed = c.speed;
    rotate.eulerAngles = c.eulerAngles;
    Time::SetTimeScale(c.timeScale);
    const int frames = 32;
    Step(frames);
    // Game time, so a time scale of 0.5 halves the turn: 32 frames of 1/64 s are 0.5 s, scaled to
    // 0.25 s, and 60 degrees a second at speed -1 gives -15 degrees.
    const float seconds = frames * DT * c.timeScale;
    const glm::vec3 turned = c.eulerAngles * c.speed * seconds;
    // One axis turns at a time here, so the frames' steps add up exactly.
    glm::quat expected = start;
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // world's. A case that turns about two axes at once could not be added here, since many small
    // mixed steps do not equal one large turn after another.
    if (turned.x != 0.0f) expected = expected * glm::angleAxis(glm::radians(turned.x), glm::vec3(1, 0, 0));
    if (turned.y != 0.0f) expected = expected * glm::angleAxis(glm::radians(turned.y), glm::vec3(0, 1, 0));
    if (turned.z != 0.0f) expected = expected * glm::angleAxis(glm::radians(turned.z), glm::vec3(0, 0, 1));
    ExpectSameRotation(object.transform().localRotation(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, RotateTest,
                         ::testing::Values(TurnCase{0.0f, {10.0f, 20.0f, 30.0f}, 1.0f},  // speed 0: still
                                           TurnCase{2.0f, {0.0f, 0.0f, 15.0f}, 1.0f},
                                           TurnCase{0.5f, {40.0f, 0.0f, 0.0f}, 1.0f},  // about its own x
                                           TurnCase{1.0f, {0.0f, 0.0f, 45.0f}, 0.0f},  // paused: still
                                           TurnCase{-1.0f, {0.0f, 60.0f, 0.0f}, 0.5f}));

TEST_F(DressingTest, DontRotateUndoesItsOwnRotationButFollowsItsParent) {
    SceneObject& parent = Make("Formation");
    SceneObject& child = Make("Label", &parent.transform());
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.AddComponent<DontRotate>();
    auto& spin = parent.AddComponent<Varnok::Visual::Rotate>();
    spin.speed = 1.0f;
    spin.eulerAngles = {0.0f, 0.0f, 64.0f};
    for (int i = 0; i < 5; ++i) {
        // Set again before each frame, so the lock has to undo it every time and not just once at
        // the start.
        child.transform().SetLocalRotation(Transform::Euler({0.0f, 0.0f, 25.0f}));  // an animation turning it
        Step();
        ExpectSameRotation(child.transform().localRotation(), glm::quat(1, 0, 0, 0));
        // The lock holds the local rotation, not the world one: the label still turns with its
        // parent.
        ExpectSameRotation(child.transform().rotation(), parent.transform().rotation());
    }
    // 64 degrees a second over five frames of 1/64 s is 5 degrees, which proves that the parent
    // really turned while the child was checked.
    EXPECT_NEAR(parent.transform().eulerAngles().z, 5.0f, 1e-3f);
}

TEST_F(DressingTest, DontDestroyOnLoadKeepsItsObjectThroughALoad) {
    engine.RegisterScene("First", [](Engine& e) {
        e.CreateObject("Music").AddComponent<::DontDestroyOnLoad>();
        e.CreateObject("Board");
    });
    // Both scenes have a "Board", so the name alone cannot tell them apart. The Ref follows the
    // first scene's object and turns false, while a search by name finds the second's.
    engine.RegisterScene("Second", [](Engine& e) { e.CreateObject("Board"); });
    engine.LoadSceneNow(0);
    Ref<SceneObject> music = engine.Find("Music");
    Ref<SceneObject> board = engine.Find("Board");
    ASSERT_TRUE(music && board);
    // The load is only asked for here; the frame that follows carries it out.
    engine.RequestLoad("Second");
    Step();
    EXPECT_TRUE(music);
    EXPECT_FALSE(board);
    EXPECT_NE(engine.Find("Board"), nullptr) << "the second scene is up";
}

TEST_F(DressingTest, ATriggerRunsItsCallsOnAPressOnItsColliderAndAnUnsetOneDoesNothing) {
    auto& cameraObject = Make("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 16.0f;
    // The return type is spelled out because a lambda would otherwise deduce a plain value and try
    // to return a copy, not the component on the object.
    auto makeTrigger = [&](const char* name, glm::vec2 at) -> CustomTriggerEvent& {
        SceneObject& object = Make(name);
        object.transform().SetPosition({at, 0.0f});
        object.AddComponent<CircleCollider2D>().SetRadius(1.0f);
        return object.AddComponent<CustomTriggerEvent>();
    };
    std::vector<int> calls;
    auto& set = makeTrigger("Set", {-4.0f, 0.0f});
    set.onPointerDown.AddListener([&] { calls.push_back(1); });
    set.onPointerDown.AddListener([&] { calls.push_back(2); });
    makeTrigger("Unset", {4.0f, 0.0f});
    auto& input = engine.Service<InputSystem>();
    // Goes from world to screen through the camera, since the input takes screen points. Press and
    // release each get a frame of their own, so that both are seen as separate events.
    auto tap = [&](glm::vec2 world) {
        const glm::vec2 screen(camera.WorldToScreenPoint({world, 0.0f}));
        input.Press(screen);
        Step();
        input.Release(screen);
        Step();
    };
    // Half a unit from the centre of a collider of radius 1, so inside it. Both listeners run in
    // the order they were added, and once each: the release does not call them again.
    tap({-4.0f, 0.5f});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    tap({4.0f, 0.0f});   // the unset one
    tap({0.0f, 0.0f});   // between them
    // 1.5 units from the centre, outside the radius of 1. The list is never cleared, so the check
    // below still expects just the two calls of the first tap.
    tap({-4.0f, 1.5f});  // just off the collider
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

class EndScreenPulseTest : public testing_support::GameFixture {};

TEST_F(EndScreenPulseTest, TheButtonThatPlaysOnPulsesOnTheEndScreensAndNothingElseDoes) {
    StartLevel(2);
    const struct {
        SceneObject* prefab;
        const char* pulsing;
    } screens[] = {{content.prefabs->WinScreenPrefab(), "Next"}, {content.prefabs->FailScreenPrefab(), "TryAgain"}};
    for (const auto& screen : screens) {
        ASSERT_NE(screen.prefab, nullptr);
        SCOPED_TRACE(screen.prefab->name);
        SceneObject& copy = engine.Instantiate(*screen.prefab);
        Time::SetTimeScale(0.0f);                             // the screens show over a stopped game
        std::vector<std::pair<Transform*, glm::vec2>> range;  // every button: smallest and largest scale
        // The starting scale fills both the smallest and the largest value. A button that never
        // changes thus keeps two identical numbers and can be compared exactly, and the pulsing
        // one must start between 0.95 and 1.05 itself.
        for (auto* button : copy.GetComponentsInChildren<Button>())
            range.emplace_back(&button->transform(), glm::vec2(button->transform().localScale().x));
        ASSERT_FALSE(range.empty());
        // 100 frames of 1/64 s are about 1.56 s, longer than the pulse's period of 1.257 s, so
        // both ends of the swing are reached.
        for (int i = 0; i < 100; ++i) {
            Step();
            for (auto& [at, seen] : range)
                seen = {std::min(seen.x, at->localScale().x), std::max(seen.y, at->localScale().x)};
        }
        for (auto& [at, seen] : range) {
            SCOPED_TRACE(at->gameObject().name);
            if (at->gameObject().name == screen.pulsing) {
                EXPECT_NEAR(seen.x, 0.95f, 2e-3f);
                EXPECT_NEAR(seen.y, 1.05f, 2e-3f);
            } else {
                EXPECT_EQ(seen.x, seen.y) << "only the way on pulses";
            }
        }
        engine.Destroy(copy);
        // The time scale is shared by the whole game, so it is put back before the next screen is
        // made.
        Time::SetTimeScale(1.0f);
        Step();
    }
}

}  // namespace

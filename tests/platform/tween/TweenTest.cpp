// Tweens: timing against the frame clock, easing, the short way round, and targets that go away.
#include "platform/tween/Tween.h"

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/Time.h"
#include "platform/render/Tintable.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"
#include "support/FakeSprite.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

using testing_support::FakeSprite;

/// Angle in (-180, 180].
float Signed(float degrees) {
    // fmod keeps the sign of its dividend, so the remainder lies strictly between -360 and 360 and
    // a single correction is enough. 350 becomes -10, -190 becomes 170, and -180 becomes 180
    // because the lower bound is excluded.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

class TweenTest : public EngineFixture {};

// Runs one tween frame by frame at 64 frames per second, so one second is 64 steps. Sampling just
// before, at and after the last frame pins completion to a single frame.
TEST_F(TweenTest, MoveYIsAtTheOutQuadMidpointAtHalfTimeAndOnTargetExactlyAtTheEnd) {
    SceneObject& object = Make("o");
    object.transform().SetPosition({3, 2, 1});
    int completions = 0;
    uint64_t completedInFrame = 0;
    Tween::MoveY(object.transform(), 10.0f, 1.0f).OnComplete([&] {
        ++completions;
        completedInFrame = Time::frameCount();
    });
    Step(32);  // 0.5 s
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so y has covered 6 of the 8 units between 2
    // and 10 and stands at 8.
    EXPECT_FLOAT_EQ(object.transform().position().y, 2.0f + 0.75f * 8.0f);
    Step(31);
    // At frame 63 the curve gives 1 - (1/64)^2, which leaves y about 0.002 short of 10. The strict
    // comparison catches a tween that ends one frame early.
    EXPECT_LT(object.transform().position().y, 10.0f);
    EXPECT_EQ(completions, 0);
    Step(1);  // 1.0 s
    // Exact equality on purpose: the last frame has to land on the target itself, not on a sum
    // that carries rounding error.
    EXPECT_EQ(object.transform().position().y, 10.0f);
    EXPECT_EQ(object.transform().position().x, 3.0f);  // only y moves
    EXPECT_EQ(object.transform().position().z, 1.0f);
    EXPECT_EQ(completions, 1);
    // The callback runs inside the frame that reaches the end, so the count it reads is that of
    // the 64th step and not of the one after.
    EXPECT_EQ(completedInFrame, 64u);
    Step(10);
    EXPECT_EQ(completions, 1);
    // A finished tween has to leave the system as well as stop moving its target, or the active
    // count would grow with each tween played.
    EXPECT_EQ(engine.Service<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, EaseCurvesStartAtZeroEndAtOneAndOutQuadIsTheDefault) {
    const Ease all[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                        Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
                        Ease::InBack,  Ease::OutBack,   Ease::InOutBack, Ease::OutBounce, Ease::OutElastic};
    // Both ends are compared exactly because a tween's start and landing depend on them. The
    // inputs -1 and 2 show that time is clamped to the range 0 to 1 before the curve is applied.
    for (Ease e : all) {
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseValue(e, -1.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.25f), 0.4375f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.5f), 0.5f);
    // Only the input is clamped. A Back curve may return more than 1 on its way, so code that uses
    // the result must accept values past the target.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots

    SceneObject& object = Make("o");
    // No ease is set here. After 16 of 64 frames the default gives 1 - 0.75 * 0.75 = 0.4375, so x
    // is 1.75; a linear default would give 1.
    Tween::MoveX(object.transform(), 4.0f, 1.0f);
    Step(16);
    EXPECT_FLOAT_EQ(object.transform().position().x, 4.0f * 0.4375f);
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroAndResumesWhereItStood) {
    SceneObject& object = Make("o");
    Tween::MoveY(object.transform(), 8.0f, 1.0f);
    // A quarter of the way through, y is 8 * 0.4375 = 3.5. Pausing in mid-flight shows that the
    // elapsed time is kept, which a pause at the start could not.
    Step(16);
    const float before = object.transform().position().y;
    Time::SetTimeScale(0.0f);
    Step(100);
    EXPECT_EQ(object.transform().position().y, before);
    Time::SetTimeScale(1.0f);
    Step(16);
    // 16 frames before the pause and 16 after make half a second, hence 0.75 of the way. Had the
    // 100 paused frames counted, y would already be at 8.
    EXPECT_FLOAT_EQ(object.transform().position().y, 8.0f * 0.75f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhilePaused) {
    SceneObject& object = Make("o");
    // The duration is half a second, so 16 frames cover half of it even though scaled time stands
    // still. Linear easing makes the expected value that same half.
    Tween::MoveY(object.transform(), 1.0f, 0.5f).SetUnscaled().SetEase(Ease::Linear);
    Time::SetTimeScale(0.0f);
    Step(16);
    EXPECT_FLOAT_EQ(object.transform().position().y, 0.5f);
}

TEST_F(TweenTest, DestroyedTargetDropsTheTweenWithoutFurtherCallbacks) {
    SceneObject& object = Make("o");
    SceneObject& other = Make("other");
    int completions = 0;
    TweenHandle handle = Tween::MoveY(object.transform(), 5.0f, 0.5f).OnComplete([&] { ++completions; });
    Tween::MoveY(other.transform(), 5.0f, 0.5f).OnComplete([&] { ++completions; });
    Step(8);
    Destroy(object);
    // Destroy takes effect at the end of a frame, so one step has to pass before the handle can be
    // expected to be inactive.
    Step(1);  // freed at the end of this frame
    EXPECT_FALSE(handle.IsActive());
    handle.SetEase(Ease::Linear).Kill(true);  // a stale handle does nothing
    // With the 9 frames already run this makes 49, well past the 32 both tweens need. A callback
    // left over from the destroyed target would have raised the count to 2.
    Step(40);
    EXPECT_EQ(completions, 1);  // only the survivor's
    EXPECT_EQ(other.transform().position().y, 5.0f);
    EXPECT_EQ(engine.Service<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedComponentDropsItsValueAndFadeTweens) {
    SceneObject& object = Make("o");
    auto& sprite = object.AddComponent<FakeSprite>();
    float value = -1.0f;
    int completions = 0;
    // Both tweens are tied to the sprite component and not to its object, which stays alive.
    // Removing the component alone must therefore end them.
    Tween::Value(sprite, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    Tween::Fade(sprite, 0.0f, 0.5f).OnComplete([&] { ++completions; });
    Step(8);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(sprite.alpha, 1.0f);
    // At 8 of 32 frames both tweens are a quarter through. The 40 steps that follow would finish
    // them if they survived, and value would reach 1. From here on only value is read, since the
    // sprite no longer exists.
    Destroy(sprite);
    Step(40);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 1.0f);
}

// One turn about z. The angles from and to are given as a caller would write them, while midpoint
// is folded into (-180, 180] to compare with what Signed returns.
struct RotationCase {
    float from, to;
    bool shortest;
    float midpoint;   // signed z at half time (OutQuad: 0.75 of the way)
    float travelled;  // degrees turned in all
};

// GoogleTest finds this overload through the argument's namespace and uses it wherever it prints
// the parameter.
void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.from << " to " << c.to << (c.shortest ? " the short way" : " plainly");
}

class RotateToTest : public EngineFixture, public ::testing::WithParamInterface<RotationCase> {};

// Follows the turn frame by frame, because the final angle alone cannot tell the short way from
// the long one: both end at the same orientation.
TEST_P(RotateToTest, TurnsTheExpectedWayRound) {
    const RotationCase c = GetParam();
    SceneObject& object = Make("o");
    object.transform().SetEulerAngles({0, 0, c.from});
    Tween::RotateTo(object.transform(), {0, 0, c.to}, 1.0f, c.shortest);
    float largestStep = 0.0f;
    float previous = Signed(c.from);
    for (int frame = 1; frame <= 64; ++frame) {
        Step();
        const float z = Signed(object.transform().eulerAngles().z);
        // The difference is folded too, so crossing the wrap counts as the small turn it is: from
        // 179 to -179 is a step of 2 degrees, not 358.
        largestStep = std::max(largestStep, std::abs(Signed(z - previous)));
        previous = z;
        if (frame == 32) {
            EXPECT_NEAR(z, c.midpoint, 1e-3f);
        }
    }
    // Compares orientations, not numbers: 370 and 10 differ by a full turn, which Signed reduces
    // to 0.
    EXPECT_NEAR(Signed(object.transform().eulerAngles().z - c.to), 0.0f, 1e-3f);
    // The first frame's step of OutQuad is the largest; a turn the long way round would show here.
    EXPECT_NEAR(largestStep, c.travelled * EaseValue(Ease::OutQuad, 1.0f / 64), 0.05f);
}

// Midpoints follow from 0.75 of the travel. The short way from 350 to 10 is 350 + 15 = 365, which
// is 5, while the plain way is 350 - 255 = 95. Half a turn from 180 runs down through positive
// angles to 45. The first step is about 0.031 of the travel: 0.62 degrees for 20, but 10.5 for
// 340.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToTest,
                         ::testing::Values(RotationCase{350, 10, true, 5, 20}, RotationCase{10, 350, true, -5, 20},
                                           RotationCase{180, 0, true, 45, 180},
                                           RotationCase{350, 10, false, Signed(350 - 0.75f * 340), 340}),
                         [](const auto& info) {
                             // Test names must be unique and hold only letters, digits or
                             // underscores. Two cases share the angles 350 and 10, so the suffix
                             // is what keeps them apart.
                             const RotationCase& c = info.param;
                             return "From" + std::to_string(int(c.from)) + "To" + std::to_string(int(c.to)) +
                                    (c.shortest ? "Shortest" : "Plain");
                         });

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    SceneObject& object = Make("o");
    Tween::MoveX(object.transform(), 10.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Step(8);
    EXPECT_EQ(object.transform().position().x, 0.0f);
    // Moves the object halfway through the 16 frame delay. A start value captured at creation
    // would be 0, and the first moving frame would then pull x back from 6.
    object.transform().SetPosition({6, 0, 0});
    Step(8);  // the delay ends on this frame: the tween starts from 6
    EXPECT_EQ(object.transform().position().x, 6.0f);
    Step(16);
    // Half of the 32 frames from 6 to 10 gives 8; starting from 0 would have given 5.
    EXPECT_FLOAT_EQ(object.transform().position().x, 8.0f);
    Step(16);
    EXPECT_EQ(object.transform().position().x, 10.0f);
}

TEST_F(TweenTest, ZeroDurationThenGlideStartsFromTheFirstTweensEnd) {
    // A camera placed over the top of a stack in one instant, then gliding down: both started together.
    SceneObject& camera = Make("camera");
    // Order matters: this tween is created first and so has to finish first within the shared
    // frame, which lets the next one read 50 as its start.
    Tween::MoveY(camera.transform(), 50.0f, 0.0f);
    Tween::MoveY(camera.transform(), 0.0f, 2.0f);
    EXPECT_EQ(camera.transform().position().y, 0.0f);  // nothing moves before the next frame
    Step();
    // One frame does both things: y jumps to 50, then the glide takes its own first step of 1/128
    // of its duration, about 1.6 percent of the curve, leaving y near 49.2.
    EXPECT_FLOAT_EQ(camera.transform().position().y, 50.0f * (1.0f - EaseValue(Ease::OutQuad, DT / 2.0f)));
    Step(127);
    EXPECT_EQ(camera.transform().position().y, 0.0f);
}

TEST_F(TweenTest, KillStopsOrCompletesAndKillByTargetTakesOnlyThatObject) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    int completions = 0;
    TweenHandle first = Tween::MoveY(a.transform(), 4.0f, 1.0f).OnComplete([&] { ++completions; });
    Step(16);
    const float stopped = a.transform().position().y;
    // Kill without an argument leaves the value where it is and skips the callback. The 64 frames
    // after it would have been enough to finish.
    first.Kill();
    Step(64);
    EXPECT_EQ(a.transform().position().y, stopped);
    EXPECT_EQ(completions, 0);

    TweenHandle second = Tween::ScaleTo(a.transform(), glm::vec3(3.0f), 1.0f).OnComplete([&] { ++completions; });
    // Completing applies the end value and runs the callback inside this call, with no frame
    // stepped. The count goes from 0 to 1 because the first tween's callback never ran.
    second.Kill(true);
    EXPECT_EQ(a.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);

    Tween::MoveX(a.transform(), 1.0f, 1.0f);
    Tween::MoveX(b.transform(), 1.0f, 1.0f);
    // The result is the number of tweens stopped on that object: the earlier two on it are already
    // gone, and the one on b is not counted.
    EXPECT_EQ(Tween::Kill(a), 1);
    Step(64);
    EXPECT_EQ(a.transform().position().x, 0.0f);
    EXPECT_EQ(b.transform().position().x, 1.0f);

    // Completing by target: a follow-up started by the callback is new and stays.
    TweenHandle followUp;
    Tween::MoveX(a.transform(), 2.0f, 1.0f).OnComplete([&] { followUp = Tween::MoveX(a.transform(), 3.0f, 0.5f); });
    // The follow-up is created while this call is still at work on the same target. It must be
    // neither counted nor completed, or x would be at 3 already and the handle inactive.
    EXPECT_EQ(Tween::Kill(a, true), 1);
    EXPECT_EQ(a.transform().position().x, 2.0f);
    EXPECT_TRUE(followUp.IsActive());
    Step(32);
    EXPECT_EQ(a.transform().position().x, 3.0f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndACallbackMayStartTheNextTween) {
    SceneObject& object = Make("o");
    TweenHandle second;
    // Two loops of a quarter second take 32 frames: 16 out to scale 2 and 16 back to 1. The
    // callback belongs to the whole run, so it must not fire at the turn.
    Tween::ScaleTo(object.transform(), glm::vec3(2.0f), 0.25f)
        .SetLoops(2, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .OnComplete([&] { second = Tween::MoveY(object.transform(), 1.0f, 0.25f).SetEase(Ease::Linear); });
    Step(16);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 2.0f);
    Step(8);
    EXPECT_FLOAT_EQ(object.transform().localScale().x, 1.5f);
    Step(8);
    EXPECT_EQ(object.transform().localScale().x, 1.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(object.transform().position().y, 0.0f);  // it steps from the next frame on
    Step(16);
    EXPECT_EQ(object.transform().position().y, 1.0f);
}

TEST_F(TweenTest, FadeAllEasesEveryTintableFromItsOwnAlpha) {
    SceneObject& root = Make("root");
    SceneObject& child = Make("child", &root.transform());
    auto& a = root.AddComponent<FakeSprite>();
    auto& b = child.AddComponent<FakeSprite>();
    b.alpha = 0.5f;
    // The ease set on the returned handle has to reach the tween of each sprite below the root. At
    // half time the alphas are 1 * 0.5 and 0.5 * 0.5; a shared start value would make them equal.
    Tween::FadeAll(root, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(32);
    EXPECT_FLOAT_EQ(a.alpha, 0.5f);
    EXPECT_FLOAT_EQ(b.alpha, 0.25f);
    Step(32);
    EXPECT_EQ(a.alpha, 0.0f);
    EXPECT_EQ(b.alpha, 0.0f);
}

class TweenAnimationTest : public EngineFixture {};

TEST_F(TweenAnimationTest, PlayAllPlaysTheCopysAnimationsOnActiveObjectsOnly) {
    SceneObject& prefab = engine.CreateTemplate("circle");
    auto& grow = prefab.AddComponent<TweenAnimation>();
    grow.kind = TweenAnimation::Kind::Scale;
    grow.useFrom = true;
    grow.from = glm::vec3(0.5f);
    grow.to = glm::vec3(2.0f);
    grow.duration = 0.5f;
    SceneObject& ring = engine.CreateObject("ring", &prefab.transform());
    auto& spin = ring.AddComponent<TweenAnimation>();
    spin.kind = TweenAnimation::Kind::LocalMove;
    spin.to = glm::vec3(0, 1, 0);
    spin.relative = true;
    spin.duration = 0.25f;
    // Delay and duration add up to the half second the scale animation takes, so the 32 steps
    // below finish both.
    spin.delay = 0.25f;
    SceneObject& hidden = engine.CreateObject("hidden", &prefab.transform());
    hidden.AddComponent<TweenAnimation>().to = glm::vec3(9.0f);
    hidden.SetActive(false);

    SceneObject& copy = Instantiate(prefab);
    Step();
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(1.0f));  // nothing plays on its own
    Tween::PlayAll(copy);
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(0.5f));  // "from" applies at once
    Step(32);
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(2.0f));
    // Looked up in the copy, so the check fails if the copied animation still drives the
    // template's child. A relative move adds (0, 1, 0) to the child's start at the origin.
    Transform* copiedRing = copy.transform().Find("ring");
    ASSERT_NE(copiedRing, nullptr);
    EXPECT_EQ(copiedRing->localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(copy.transform().Find("hidden")->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(prefab.transform().localScale(), glm::vec3(1.0f));  // the template is untouched
}

TEST_F(TweenAnimationTest, PlayOnEnableRestartsAndDisablingKillsIt) {
    SceneObject& object = Make("o");
    // Deactivated before the component is added, so that the fields are set up before the first
    // activation can start playback.
    object.SetActive(false);
    auto& pulse = object.AddComponent<TweenAnimation>();
    pulse.kind = TweenAnimation::Kind::Fade;
    auto& sprite = object.AddComponent<FakeSprite>();
    pulse.useFrom = true;
    pulse.fromAlpha = 0.0f;
    pulse.toAlpha = 1.0f;
    pulse.ease = Ease::Linear;
    pulse.playOnEnable = true;
    object.SetActive(true);
    // The start value is applied during activation, with no frame in between, so the sprite is not
    // drawn once at its old alpha.
    EXPECT_EQ(sprite.alpha, 0.0f);
    Step(32);
    EXPECT_FLOAT_EQ(sprite.alpha, 0.5f);
    // Disabling kills without completing: alpha stays at 0.5 through the next 32 frames instead of
    // jumping to 1.
    object.SetActive(false);
    EXPECT_FALSE(pulse.isPlaying());
    Step(32);
    EXPECT_FLOAT_EQ(sprite.alpha, 0.5f);
    object.SetActive(true);  // plays again from the start
    EXPECT_EQ(sprite.alpha, 0.0f);
    EXPECT_TRUE(pulse.isPlaying());
}

// A tween belongs to the engine its object lives in, even while another engine is the running one.
TEST_F(TweenTest, ATweenRunsInItsObjectsEngineWhicheverIsCurrent) {
    auto& mover = Make("Mover");
    Engine other;  // made later, so the current one
    Tween::MoveY(mover.transform(), 4.0f, 0.5f);
    EXPECT_EQ(other.FindService<TweenSystem>(), nullptr) << "nothing started in the other engine";
    // Drives the fixture's engine directly for 40 frames, or 0.625 seconds, which covers the half
    // second tween although the other engine is current.
    for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 64);
    EXPECT_FLOAT_EQ(mover.transform().position().y, 4.0f);

    Tween::MoveY(mover.transform(), 0.0f, 0.5f);
    EXPECT_EQ(Tween::Kill(mover), 1) << "killed in its own engine";
}

}  // namespace

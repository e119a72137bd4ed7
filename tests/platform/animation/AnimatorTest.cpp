// Animator: triggers, Play at a time, exits, inactive objects, shared clips and the frame order.
#include "platform/animation/Animator.h"

#include <stdexcept>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/Tintable.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"
#include "support/FakeSprite.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

using testing_support::FakeSprite;

/// Idle (no clip) --Boop--> Boop (0.5 s: scale 1 -> 1.5 -> 1.2), then back to Idle;
/// any --Disconnect--> Disconnect (1 s: the child "Container" falls 2 units, fading out);
/// Spin loops its turn every 0.5 s.
std::shared_ptr<AnimatorController> MakeController() {
    auto boop = AnimationClip::Make("Boop", 0.5f);
    // Ends on 1.2 and not on 1, so a test can tell a pose that is kept from one that is reset.
    boop->AddScale({{0.0f, glm::vec3(1.0f)}, {0.25f, glm::vec3(1.5f)}, {0.5f, glm::vec3(1.2f)}});
    auto disconnect = AnimationClip::Make("Disconnect", 1.0f);
    // The last argument names the child that the curve drives; without it the curve drives the
    // animator's own object.
    disconnect->AddPosition({{0.0f, glm::vec3(0.0f)}, {1.0f, glm::vec3(0, -2, 0)}}, "Container");
    disconnect->AddAlpha({{0.0f, 1.0f}, {1.0f, 0.0f}}, "Container");
    auto spin = AnimationClip::Make("Spin", 0.5f, true);
    spin->AddRotation({{0.0f, glm::vec3(0.0f)}, {0.5f, glm::vec3(0, 0, 90)}});

    auto controller = std::make_shared<AnimatorController>();
    // States come before the transitions that lead to them, because a transition to an unknown
    // state throws. Idle is added first and is the state the animator starts in.
    controller->AddState("Idle");
    controller->AddState("Boop", boop);
    controller->AddState("Disconnect", disconnect);
    controller->AddState("Spin", spin);
    // With two arguments, a trigger and a target, the transition applies from whichever state is
    // playing, including the target itself, which is how Boop can restart.
    controller->AddTransition("Boop", "Boop");
    controller->AddTransition("Disconnect", "Disconnect");
    controller->AddTransition("Idle", "Spin", "Spin");  // only from Idle
    // Leaves Boop when its clip ends. Disconnect has no exit, so it stays on its last pose.
    controller->AddExit("Boop", "Idle");
    return controller;
}

class AnimatorTest : public EngineFixture {
protected:
    // Builds a bubble with a sprite on Container and another on its child Visual, so that fading
    // Container can be checked on a descendant.
    SceneObject& MakeBubble(const std::string& name = "bubble") {
        SceneObject& bubble = Make(name);
        SceneObject& container = Make("Container", &bubble.transform());
        container.AddComponent<FakeSprite>();
        Make("Visual", &container.transform()).AddComponent<FakeSprite>();
        // Added to a live object, the animator is enabled before it has a controller: it enters
        // the default state on its first step.
        bubble.AddComponent<Animator>().controller = controller;
        Step();
        return bubble;
    }
    std::shared_ptr<AnimatorController> controller = MakeController();
};

TEST_F(AnimatorTest, TriggerPlaysTheClipOverItsTimeAndEndsOnItsLastPose) {
    SceneObject& bubble = MakeBubble();
    Animator& animator = *bubble.GetComponent<Animator>();
    EXPECT_TRUE(animator.IsInState("Idle"));
    static const int s_Boop = Animator::StringToHash("Boop");
    animator.SetTrigger(s_Boop);
    Step();  // the transition frame shows the clip's first pose
    EXPECT_TRUE(animator.IsInState("Boop"));
    EXPECT_EQ(bubble.transform().localScale(), glm::vec3(1.0f));
    // A step is 1/64 s and the transition frame does not advance the clip, so eight more steps
    // reach 0.125 s, half of the way from 1 to 1.5.
    Step(8);  // 0.125 s: halfway up the first segment
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1.25f);
    Step(8);
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1.5f);
    // 31 steps are 0.484 s, one short of the end, where the scale is still about 1.219.
    Step(15);
    EXPECT_TRUE(animator.IsInState("Boop"));
    EXPECT_GT(bubble.transform().localScale().x, 1.2f);
    Step();  // 0.5 s: the end, then back to Idle
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1.2f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // Idle has no clip and so writes nothing: the last pose of Boop remains.
    Step(10);
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1.2f);
}

TEST_F(AnimatorTest, TriggerFiredAgainRestartsTheStateAndIsConsumedOnce) {
    SceneObject& bubble = MakeBubble();
    Animator& animator = *bubble.GetComponent<Animator>();
    animator.SetTrigger("Boop");
    // One transition frame and 16 steps, 0.25 s, reach the peak of the clip.
    Step(17);
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1.5f);
    animator.SetTrigger("Boop");
    animator.SetTrigger("Boop");  // a trigger is a flag: setting it twice fires once
    Step();
    EXPECT_EQ(bubble.transform().localScale(), glm::vec3(1.0f));
    Step(40);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, PlayAtANormalizedTimeAppliesThatPoseAtOnceAndGoesOnFromThere) {
    SceneObject& bubble = MakeBubble();
    Animator& animator = *bubble.GetComponent<Animator>();
    Transform& container = *bubble.transform().Find("Container");
    auto* visual = container.Find("Visual")->gameObject().GetComponent<FakeSprite>();
    // Half of the one-second clip is a fall of 1 unit and an alpha of 0.5. No Step comes before
    // the checks, because Play itself has to apply the pose.
    animator.Play("Disconnect", -1, 0.5f);
    EXPECT_FLOAT_EQ(container.localPosition().y, -1.0f);
    EXPECT_FLOAT_EQ(visual->alpha, 0.5f);  // alpha reaches the target's descendants
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
    // 16 steps add 0.25 s, so the clip is at 0.75 and the fall at 1.5 units.
    Step(16);
    EXPECT_FLOAT_EQ(container.localPosition().y, -1.5f);
    Step(16);
    EXPECT_FLOAT_EQ(container.localPosition().y, -2.0f);
    EXPECT_EQ(visual->alpha, 0.0f);
    EXPECT_EQ(bubble.transform().localScale(), glm::vec3(1.0f));  // the animator's own object is not a target
}

TEST_F(AnimatorTest, PlayDuringUpdateShowsThePoseThatFrameAndAdvancesFromTheNext) {
    // Calls Play from inside a frame's Update, ahead of that frame's animator step. The flag is
    // cleared at once, or the state would restart every frame and its time would never grow.
    struct Player : Behaviour<Player> {
        bool fire = false;
        void Update() override {
            if (fire) GetComponent<Animator>()->Play("Disconnect", 0, 0.0f);
            fire = false;
        }
    };
    SceneObject& bubble = MakeBubble();
    auto& player = bubble.AddComponent<Player>();
    Step();
    player.fire = true;
    Step();
    // Still zero: the animator step of the same frame must not advance a state that was started in
    // it, or the first pose would be skipped.
    EXPECT_EQ(bubble.GetComponent<Animator>()->stateTime(), 0.0f);
    Step();
    EXPECT_EQ(bubble.GetComponent<Animator>()->stateTime(), DT);
}

TEST_F(AnimatorTest, UnknownStatesAreIgnoredAndTriggersWaitForAMatchingTransition) {
    SceneObject& bubble = MakeBubble();
    Animator& animator = *bubble.GetComponent<Animator>();
    animator.Play("NoSuchState");
    EXPECT_TRUE(animator.IsInState("Idle"));
    animator.Play("Boop");
    animator.SetTrigger("Spin");  // Spin only leaves Idle: it waits
    // Boop needs 32 steps, so after ten it is still playing and the Spin trigger is still pending.
    Step(10);
    EXPECT_TRUE(animator.IsInState("Boop"));
    Step(30);  // Boop ends, Idle is entered and the waiting trigger fires next frame
    EXPECT_TRUE(animator.IsInState("Spin"));

    animator.Play("Idle");
    animator.SetTrigger("Spin");
    // Withdraws the trigger before a step can consume it, so Idle is not left.
    animator.ResetTrigger("Spin");
    Step(5);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, LoopingClipWraps) {
    SceneObject& bubble = MakeBubble();
    Animator& animator = *bubble.GetComponent<Animator>();
    animator.SetTrigger("Spin");
    // One transition frame, 32 steps for a whole turn of the loop and 16 more. The time of 0.75 s
    // wraps to 0.25 s, half of the clip, which is 45 of its 90 degrees.
    Step(1 + 32 + 16);  // 0.75 s in: a quarter past the second turn's start
    EXPECT_NEAR(bubble.transform().localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_TRUE(animator.IsInState("Spin"));
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorDoesNotAdvance) {
    SceneObject& bubble = MakeBubble();
    Animator& animator = *bubble.GetComponent<Animator>();
    animator.Play("Disconnect");
    Step(16);
    const float stood = animator.stateTime();
    bubble.SetActive(false);
    Step(16);
    EXPECT_EQ(animator.stateTime(), stood);
    bubble.SetActive(true);
    // Disabled before any step follows the reactivation, so the object is active while the
    // animator alone is stopped. Neither switch resets the state or its time.
    animator.SetEnabled(false);
    Step(16);
    EXPECT_EQ(animator.stateTime(), stood);
    animator.SetEnabled(true);
    Step(16);
    // Exact comparison works here because 16 steps of 1/64 s add exactly 0.25 in binary floating
    // point.
    EXPECT_EQ(animator.stateTime(), stood + 0.25f);
    EXPECT_TRUE(animator.IsInState("Disconnect"));
}

TEST_F(AnimatorTest, CopiesOfATemplateShareTheClipsButRunOnTheirOwn) {
    SceneObject& prefab = engine.CreateTemplate("bubble");
    engine.CreateObject("Container", &prefab.transform());
    prefab.AddComponent<Animator>().controller = controller;
    SceneObject& a = Instantiate(prefab);
    SceneObject& b = Instantiate(prefab);
    EXPECT_EQ(a.GetComponent<Animator>()->controller, b.GetComponent<Animator>()->controller);
    // Starts at a quarter of the clip; 16 steps add another quarter, so this copy has fallen 1
    // unit while the other copy and the template stay at 0.
    a.GetComponent<Animator>()->Play("Disconnect", -1, 0.25f);
    Step(16);
    EXPECT_FLOAT_EQ(a.transform().Find("Container")->localPosition().y, -1.0f);
    EXPECT_EQ(b.transform().Find("Container")->localPosition().y, 0.0f);
    EXPECT_TRUE(b.GetComponent<Animator>()->IsInState("Idle"));
    EXPECT_EQ(prefab.transform().Find("Container")->localPosition().y, 0.0f);
}

TEST_F(AnimatorTest, AnimatorsStepAfterTweensSoTheClipsPoseWins) {
    SceneObject& bubble = MakeBubble();  // makes the animator system before the tween system is used
    Tween::ScaleTo(bubble.transform(), glm::vec3(5.0f), 1.0f);
    bubble.GetComponent<Animator>()->Play("Boop", -1, 0.5f);
    Step(4);
    // Play starts 0.25 s into Boop, at scale 1.5. Four steps cover a quarter of the segment down
    // to 1.2, giving 1.425; the tween towards 5 also writes this scale, so the match shows that
    // the clip writes last.
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 1.5f + (1.2f - 1.5f) * (4 * DT / 0.25f));
}

TEST_F(AnimatorTest, MalformedClipsAndControllersSayWhatIsWrong) {
    // Passes only if the call throws invalid_argument with the given text in its message. The
    // failures it reports are not fatal, so the remaining cases still run.
    auto expectMessage = [](auto&& fn, const std::string& part) {
        try {
            fn();
            ADD_FAILURE() << "no error for " << part;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    };
    expectMessage([] { AnimationClip("Pop", 0.5f).AddScale({}); }, "'Pop'");
    // Key times must lie within the clip's length, here 0.5 s, and in the next case must not go
    // backwards.
    expectMessage([] { AnimationClip("Pop", 0.5f).AddScale({{0.75f, glm::vec3(1)}}); }, "outside");
    expectMessage([] { AnimationClip("Pop", 0.5f).AddScale({{0.3f, glm::vec3(1)}, {0.1f, glm::vec3(2)}}); }, "before");
    // A looping clip needs a length above zero, as there is no period to wrap the time by
    // otherwise.
    expectMessage([] { AnimationClip("Pop", 0.0f, true); }, "looping");
    expectMessage([] { AnimatorController().AddTransition("Go", "Nowhere"); }, "'Nowhere'");
    expectMessage(
        [] {
            AnimatorController c;
            c.AddState("A");
            c.AddState("A");
        },
        "twice");
}

}  // namespace

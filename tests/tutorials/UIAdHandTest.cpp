// The advert hand cursor in a scene of its own: a camera and the hand, driven by pointer input.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "scenes/TutorialTemplates.h"
#include "support/EngineFixture.h"
#include "tutorials/UIAdHand.h"

namespace {

// Builds the smallest scene the hand needs. The tests feed pointer input, step frames, and read
// the hand's transform and animator back; nothing is compared as pixels, so drawing is off.
class UIAdHandTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        engine.Service<engine::Graphics>().SetDrawingEnabled(false);
        engine::SceneObject& cameraObject = Make("Main Camera");
        // Off the origin on purpose of the check: a hand that left the camera's own position out
        // of its sum would miss the expected points.
        cameraObject.transform().SetPosition({2.0f, 3.0f, -10.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 16.0f;
        hand = &scenes::AddAdHand(engine);
        animator = hand->GetComponent<engine::Animator>();
        ASSERT_NE(hand->GetComponent<UIAdHand>(), nullptr);
        ASSERT_NE(animator, nullptr);
        // One frame runs before a test reads anything, so the resting scale is taken from a scene
        // already under way.
        Step();
    }
    engine::InputSystem& input() { return engine.Service<engine::InputSystem>(); }
    glm::vec3 Expected(glm::vec2 screen) const { return camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f}); }
    // The click is measured on the hand's first child, while following the pointer is measured on
    // the hand itself.
    float GloveScale() const { return hand->transform().GetChild(0)->localScale().x; }

    engine::Camera* camera = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(UIAdHandTest, FollowsThePointerTenUnitsInFrontOfTheCamera) {
    for (const glm::vec2 at : {glm::vec2(40, 900), glm::vec2(270, 480), glm::vec2(500, 20)}) {
        SCOPED_TRACE(at.x);
        input().Move(at);
        Step();
        EXPECT_LT(glm::distance(hand->transform().position(), Expected(at)), 1e-4f);
        EXPECT_FLOAT_EQ(hand->transform().position().z, 0.0f) << "the camera stands at z -10";
    }
}

TEST_F(UIAdHandTest, PlaysClickFromItsStartAtEveryPressAndOnlyThen) {
    EXPECT_FALSE(animator->IsInState("Click"));
    const float rest = GloveScale();
    const glm::vec2 at(200, 300);
    // The second pass proves that a clip which has run out starts again from 0.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        input().Press(at);
        Step();
        EXPECT_TRUE(animator->IsInState("Click"));
        EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
        Step(3);
        EXPECT_LT(GloveScale(), rest) << "the glove dips while it clicks";
        const float into = animator->normalizedTime();
        EXPECT_GT(into, 0.0f) << "held, it is not restarted";
        input().Release(at);
        Step();
        // A restart would put the time back to 0, below `into`; running on, or having ended by
        // itself, both pass.
        EXPECT_TRUE(!animator->IsInState("Click") || animator->normalizedTime() > into) << "a release plays nothing";
        // Time enough for the clip to end, so the next press starts from rest.
        Step(32);
        EXPECT_FALSE(animator->IsInState("Click"));
        EXPECT_FLOAT_EQ(GloveScale(), rest);
    }
    EXPECT_LT(glm::distance(hand->transform().position(), Expected(at)), 1e-4f);
}

}  // namespace

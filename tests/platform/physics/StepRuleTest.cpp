// A game's step rule is called at its fixed points of every step, and what it does to the step's
// contacts (their order, where a bullet stands for them) is what the handlers see.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsStepRule.h"

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsFixture;

namespace {

class RecordingRule : public PhysicsStepRule {
public:
    explicit RecordingRule(std::vector<std::string>& calls) : _calls(calls) {}
    void BeforeStep(PhysicsWorld&, float) override { _calls.push_back("before"); }
    void AfterStep(PhysicsWorld&, std::vector<StepContact>& contacts, float) override {
        _calls.push_back("after:" + std::to_string(contacts.size()));
        for (const StepContact& c : contacts) reported.push_back(&(c.bodyA ? c.b : c.a)->gameObject());
    }
    void BeforeCopyBack(PhysicsWorld&, std::vector<StepContact>& contacts, float) override {
        _calls.push_back("copy");
        std::reverse(contacts.begin(), contacts.end());
        for (StepContact& c : contacts) {
            if (c.bodyA) c.positionA = moveBulletTo;
            if (c.bodyB) c.positionB = moveBulletTo;
        }
    }
    void AfterDelivery(PhysicsWorld&) override { _calls.push_back("delivered"); }
    glm::vec2 moveBulletTo{0.0f};
    std::vector<SceneObject*> reported;  // what the bullet met, in Box2D's order

private:
    std::vector<std::string>& _calls;
};

using StepRuleTest = PhysicsFixture;

// Without a rule, a bullet's handlers see it where Box2D's time of impact put it, not past the
// bounce: within Box2D's stopping distance of the wall, already flying back.
TEST_F(StepRuleTest, WithoutARuleABulletIsDeliveredWhereItFirstTouched) {
    Wall({3, 0}, {0.5f, 10});
    auto& shot = Projectile({0, 0}, {1, 0});
    Frames(10);
    const auto& log = shot.GetComponent<ContactLog>()->entries;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(log[0].position.x, 3 - 0.25f - 0.5f, 0.02f);
    EXPECT_LT(log[0].velocity.x, -32.0f);
}

TEST_F(StepRuleTest, TheRuleIsCalledInOrderAndDecidesTheOrderAndPlaceOfDelivery) {
    std::vector<std::string> calls;
    auto rule = std::make_unique<RecordingRule>(calls);
    RecordingRule& recording = *rule;
    world().SetStepRule(std::move(rule));
    EXPECT_EQ(world().stepRule(), &recording);
    recording.moveBulletTo = {1.25f, 0.5f};
    // Two walls met in the same step, a corner at the top right.
    auto& side = Wall({1.0f + 0.25f + 0.5f, 0}, {0.5f, 10});
    auto& top = Wall({0, 0.5f + 0.25f + 0.5f}, {10, 0.5f});
    auto& shot = Projectile({1.0f - 0.3f, 0.5f - 0.3f}, {1, 1});
    Frames();
    const auto& log = shot.GetComponent<ContactLog>()->entries;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after:2", "copy", "delivered"}));
    ASSERT_EQ(recording.reported.size(), 2u);
    EXPECT_NE(recording.reported[0], recording.reported[1]);
    for (SceneObject* wall : recording.reported) EXPECT_TRUE(wall == &side || wall == &top);
    const std::vector<SceneObject*> delivered{log[0].collision.gameObject, log[1].collision.gameObject};
    EXPECT_EQ(delivered, (std::vector<SceneObject*>{recording.reported[1], recording.reported[0]}))
        << "delivered in the order the rule left them";
    for (const auto& entry : log) EXPECT_EQ(entry.position, recording.moveBulletTo) << "where the rule put it";

    world().SetStepRule(nullptr);
    EXPECT_EQ(world().stepRule(), nullptr);
}

}  // namespace

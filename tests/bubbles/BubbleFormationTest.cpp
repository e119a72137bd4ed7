#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/BoardFixture.h"

namespace {

using testing_support::BoardFixture;

class BubbleFormationTest : public BoardFixture {};

TEST_F(BubbleFormationTest, APinnedFormationTurnsAboutItsOriginAsBubblesAttachAndPop) {
    // Every bubble hangs down and to the right of the source, so the colliders' own centroid is
    // far from the origin: the body is told its mass centre once, and must keep it.
    std::vector<FormationAsset::Bubble> bubbles;
    for (int i = 0; i < 6; ++i) bubbles.push_back(At(1 + i, -1 - i / 2, i % 2));
    BubbleFormation& formation =
        Place(Record(std::move(bubbles), {0.0f, 0.0f}, 1.0f, FormationAsset::BodyType::Pinned));
    auto* body = formation.GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    auto expectAtOrigin = [&](const char* when) {
        SCOPED_TRACE(when);
        const glm::vec2 origin{formation.transform().position()};
        EXPECT_NEAR(body->worldCenterOfMass().x, origin.x, 1e-4f);
        EXPECT_NEAR(body->worldCenterOfMass().y, origin.y, 1e-4f);
    };
    expectAtOrigin("after the entry turn");

    const size_t before = formation.RemainingBubbles().size();
    Bubble* lowest = formation.RemainingBubbles().back();
    const glm::vec2 below = glm::vec2(lowest->transform().position()) + glm::vec2(0.0f, -6.0f);
    Fire(3, below, {0.0f, 20.0f});  // a colour of its own: it sticks
    ASSERT_TRUE(StepUntil([&] { return formation.RemainingBubbles().size() == before + 1; }));
    Step(2);
    expectAtOrigin("after a bubble attached");

    formation.RemainingBubbles().front()->Pop();
    Step(2);
    ASSERT_EQ(formation.RemainingBubbles().size(), before);
    expectAtOrigin("after a bubble popped");
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "data/BubbleData.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/BubbleSplatter.h"
#include "presentation/FallingBubble.h"
#include "support/BoardFixture.h"
#include "support/Pictures.h"

namespace {

using testing_support::BoardFixture;

constexpr float SPEED = 20.0f;

class FallingBubbleTest : public BoardFixture {
protected:
    int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / DT - 1e-4f)); }
    std::vector<FallingBubble*> Falling() { return engine.FindObjectsOfType<FallingBubble>(); }
    size_t Splatters() { return engine.FindObjectsOfType<BubbleSplatter>().size(); }
};

// The shot's colour pops the top bubble and the one beside it; the two hanging below the top one
// are cut off. Only their look changes: they are counted, popped and removed exactly when they were
// before, and their look falls and tumbles and bursts a moment later, lower down.
TEST_F(FallingBubbleTest, CutOffBubblesCountAndGoWhenCutAndTheirLookFallsTumblesAndBurstsLater) {
    std::vector<FormationAsset::Bubble> bubbles{AtXY({0.0f, -1.5f}, 1), AtXY({0.0f, -2.5f}, 0), AtXY({0.0f, -3.5f}, 2),
                                                AtXY({1.0f, -1.5f}, 1)};
    BubbleFormation& formation = Place(Record(bubbles));
    engine::Ref<Bubble> below = BubbleNear(formation, BOARD + glm::vec2(0.0f, -2.5f));
    engine::Ref<Bubble> lowest = BubbleNear(formation, BOARD + glm::vec2(0.0f, -3.5f));
    const engine::Color belowColour = below->Data()->Material().color;
    const float hungAt = below->transform().position().y;
    Fire(1, BOARD + glm::vec2(12.0f, -1.5f), {-SPEED, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") == 1; }));
    const int contact = Frame();
    const int delay = FramesFor(GameManager::Instance->Config().DelayBetweenBubblePops());
    const int cut = contact + 3 * delay;
    ASSERT_TRUE(StepUntil([&] { return Frame() == cut; }));

    // The frame of the cut: each cut-off bubble pops and is counted, in that order, and is gone.
    EXPECT_EQ(events.Names(cut), (std::vector<std::string>{"popped", "collected", "popped", "collected"}));
    EXPECT_EQ(events.FramesOf("popped"), events.FramesOf("collected"));
    EXPECT_FALSE(below);
    EXPECT_FALSE(lowest);
    EXPECT_EQ(formation.RemainingBubbles().size(), 0u);
    EXPECT_EQ(Splatters(), 3u) << "only the popped group has left decals so far";
    std::vector<FallingBubble*> falling = Falling();
    ASSERT_EQ(falling.size(), 2u);
    bool colourShown = false;
    for (FallingBubble* look : falling)
        for (auto* renderer : look->GetComponentsInChildren<engine::MeshRenderer>())
            colourShown |= renderer->material.color == belowColour;
    EXPECT_TRUE(colourShown) << "the falling look is the bubble's own";

    // It hops up, then falls, turning as it goes, and bursts lower down than it hung.
    engine::Ref<FallingBubble> first = *falling.front();
    const float startedAt = first->transform().position().y;
    float highest = startedAt, turned = 0.0f;
    float lastAngle = first->transform().eulerAngles().z;
    while (first) {
        const engine::Transform& pose = first->transform();
        highest = std::max(highest, pose.position().y);
        float step = std::abs(pose.eulerAngles().z - lastAngle);
        turned += std::min(step, 360.0f - step);
        lastAngle = pose.eulerAngles().z;
        ASSERT_LE(Frame() - cut, FramesFor(first->lifetime) + 1) << "it bursts within its lifetime";
        Step();
    }
    EXPECT_GT(highest, startedAt + 0.1f) << "a small hop first";
    EXPECT_GT(turned, 90.0f) << "it tumbles";
    EXPECT_EQ(events.FramesOf("finished"),
              std::vector<int>{cut + FramesFor(BubbleFormation::ChainReactionFinishDelay)});
    Step();
    EXPECT_TRUE(Falling().empty());
    ASSERT_EQ(Splatters(), 5u) << "each cut-off bubble leaves its decal where it burst";
    int lowDecals = 0;
    for (BubbleSplatter* decal : engine.FindObjectsOfType<BubbleSplatter>())
        lowDecals += decal->transform().position().y < hungAt - 2.0f;  // four bubbles' height
    EXPECT_EQ(lowDecals, 2) << "they burst well below where they hung";
    EXPECT_EQ(events.Count("collected"), 5) << "the bursts themselves count nothing";
}

// To be looked at: a blob cut off in the middle of the view, falling away as it tumbles.
TEST_F(FallingBubbleTest, Pictures) {
    const glm::vec2 at{0.0f, 6.0f};
    std::vector<FormationAsset::Bubble> bubbles{AtXY({0.0f, -1.5f}, 1), AtXY({1.0f, -1.5f}, 1)};
    for (int row = 1; row <= 4; ++row)
        for (int column = -2; column <= (row % 2 ? 1 : 2); ++column) {
            const float x = static_cast<float>(column) + (row % 2 ? 0.5f : 0.0f);
            bubbles.push_back(AtXY({x, -1.5f - 0.866f * static_cast<float>(row)}, (row + column + 10) % 2 ? 0 : 2));
        }
    BubbleFormation& formation = Place(Record(bubbles), at);
    Fire(1, at + glm::vec2(5.5f, -1.3f), {-SPEED, 0.0f});  // inside the walls, onto the top pair
    const int cutOff = static_cast<int>(formation.RemainingBubbles().size()) - 2;
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") == 3 + cutOff; }, 200))
        << events.Count("collected") << " of " << 3 + cutOff;
    Step(6);
    testing_support::KeepPicture(engine, DT, "falling-1");
    EXPECT_EQ(Falling().size(), static_cast<size_t>(cutOff));
    Step(18);
    testing_support::KeepPicture(engine, DT, "falling-2");
    Step(40);
    testing_support::KeepPicture(engine, DT, "falling-3-burst");
    EXPECT_TRUE(Falling().empty());
}

struct ThrowCase {
    float fromCentre;
    float sideways;  // the expected sideways speed
    bool clockwise;
};

class FallingBubbleThrowTest : public testing::TestWithParam<ThrowCase> {};

// Away from the formation's middle, harder the farther out (to a cap), always with the same hop,
// and rolling the way it was thrown.
TEST_P(FallingBubbleThrowTest, ThrownAwayFromTheMiddleAndRollingThatWay) {
    const ThrowCase& c = GetParam();
    FallingBubble fall;
    fall.Launch({5.0f + c.fromCentre, 2.0f}, {5.0f, -1.0f});
    EXPECT_NEAR(fall.velocity.x, c.sideways, 0.8f + 1e-4f) << "the throw, give or take the scatter";
    EXPECT_GT(fall.velocity.y, 0.0f);
    EXPECT_EQ(fall.spin < 0.0f, c.clockwise);
    EXPECT_GE(std::abs(fall.spin), 200.0f);
}

INSTANTIATE_TEST_SUITE_P(Places, FallingBubbleThrowTest,
                         testing::Values(ThrowCase{0.0f, 0.0f, true}, ThrowCase{3.0f, 2.7f, true},
                                         ThrowCase{-3.0f, -2.7f, false}, ThrowCase{30.0f, 4.0f, true},
                                         ThrowCase{-30.0f, -4.0f, false}));

// Neighbours in one formation are thrown differently, so a cut-off part breaks up as it falls,
// and the same place always gets the same throw.
TEST(FallingBubbleScatterTest, NeighboursGetDifferentThrowsAndAPlaceAlwaysTheSame) {
    std::vector<glm::vec2> throws;
    for (int i = 0; i < 8; ++i) {
        FallingBubble fall;
        fall.Launch({0.5f * static_cast<float>(i % 2), -1.5f - 0.866f * static_cast<float>(i / 2)}, {0.0f, 0.0f});
        throws.push_back(fall.velocity);
    }
    const auto [low, high] =
        std::minmax_element(throws.begin(), throws.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    EXPECT_GT(high->y - low->y, 0.5f) << "hops differ";
    FallingBubble again;
    again.Launch({0.5f, -1.5f}, {0.0f, 0.0f});
    EXPECT_EQ(again.velocity, throws[1]);
}

}  // namespace

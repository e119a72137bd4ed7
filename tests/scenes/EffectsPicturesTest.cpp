// Level 1 of the shipped game as a player sees it: the formation turning in, a chain reaction with
// its decals and bursts, and a source bursting with its star. Each moment is also written to
// pictures/ beside the test, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleFormationStar.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/SourceBubble.h"
#include "game/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/BubbleSplatter.h"
#include "support/BoardFixture.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"

namespace {

using testing_support::BoardFixture;

class EffectsPicturesTest : public BoardFixture {
protected:
    EffectsPicturesTest() : BoardFixture(testing_support::ShippedAssets(), 0) {}
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }
    /// Draws the next frame and keeps it as pictures/<name>.png.
    void Picture(const std::string& name) { testing_support::KeepPicture(engine, DT, name); }
    /// Fires at the lowest bubble of the formation's biggest same-coloured group, from right below
    /// it, in its colour; false when no group has two bubbles.
    bool PopBiggestGroup(BubbleFormation& formation, Bubble*& target) {
        size_t best = 0;
        for (Bubble* bubble : formation.RemainingBubbles()) {
            OrderedBubbleSet visited;
            const size_t size = BubbleHelper::GetConnectedBubblesTo(*bubble, formation, visited).size();
            if (size > best || (size == best && bubble->transform().position().y < target->transform().position().y)) {
                best = size;
                target = bubble;
            }
        }
        if (best < 2) return false;
        const auto& set = content.bubbleSet->Bubbles();
        const int colour = static_cast<int>(std::find(set.begin(), set.end(), target->Data()) - set.begin());
        Fire(colour, glm::vec2(target->transform().position()) + glm::vec2(0.0f, -1.6f), {0.0f, 20.0f});
        return true;
    }
    glm::ivec2 Screen(glm::vec3 world) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    /// Pixels within `radius` pixels of `at` within `tolerance` of `colour`.
    int PixelsLike(glm::ivec2 at, int radius, engine::Color colour, float tolerance) {
        int count = 0;
        for (int y = at.y - radius; y <= at.y + radius; ++y)
            for (int x = at.x - radius; x <= at.x + radius; ++x)
                count += testing_support::Near(graphics().ReadPixel(x, y), colour, tolerance);
        return count;
    }
};

TEST_F(EffectsPicturesTest, LevelOneTurnsInPopsAGroupAndBurstsItsSource) {
    Step(37);
    Picture("1-turning-in");
    BubbleFormation& formation = *engine.FindObjectOfType<BubbleFormation>();
    EXPECT_GT(std::abs(formation.transform().eulerAngles().z), 10.0f) << "still on its way round";
    Step(130);
    Picture("2-upright");
    EXPECT_NEAR(formation.transform().eulerAngles().z, 0.0f, 0.5f);

    Bubble* target = nullptr;
    ASSERT_TRUE(PopBiggestGroup(formation, target)) << "level 1 has a group to pop";
    const glm::vec3 hitAt = target->transform().position();
    const engine::Color splash = target->Data()->SplatterColor();
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") > 0; }, 60));
    Step(6);
    Picture("3-chain-reaction");
    // The first pop has left its decal where the shot stuck, in the colour's splash tint.
    EXPECT_GT(PixelsLike(Screen(hitAt + glm::vec3(0.0f, -0.8f, 0.0f)), 14, splash, 0.2f), 20);
    ASSERT_TRUE(StepUntil([&] { return events.Count("finished") > 0; }, 200));
    Step(60);
    Picture("4-after-the-chain");

    BubbleFormationSource* source = formation.Source();
    ASSERT_NE(source, nullptr);
    engine::Ref<BubbleFormationStar> star = source->Star();
    // The popped group has opened the ring round the source: fire at it through the gap.
    auto* target2 = source->GetComponentInChildren<SourceBubble>();
    const glm::vec2 sourceAt(target2->transform().position());
    const float reach = target2->GetComponent<engine::CircleCollider2D>()->radius() + 0.52f;
    auto findGap = [&]() -> std::optional<glm::vec2> {
        for (int degrees = 0; degrees < 360; degrees += 5) {
            const glm::vec2 at = sourceAt + reach * glm::vec2(std::cos(glm::radians(float(degrees))),
                                                              std::sin(glm::radians(float(degrees))));
            const uint32_t bubbles = engine::LayerMask::Of(engine::Layers::AttachedBubbles);
            if (!engine::Physics2D::OverlapCircle(at, 0.6f, bubbles)) return at;
        }
        return std::nullopt;
    };
    std::optional<glm::vec2> gap = findGap();
    // Pop groups, as a player would, until the way to the source is open.
    for (int round = 0; round < 8 && !gap; ++round) {
        const int finished = events.Count("finished");
        Bubble* next = nullptr;
        if (!PopBiggestGroup(formation, next)) break;
        StepUntil([&] { return events.Count("finished") > finished; }, 300);
        Step();
        gap = findGap();
    }
    ASSERT_TRUE(gap) << "the chain reaction opened the way to the source";
    Fire(0, *gap, 20.0f * glm::normalize(sourceAt - *gap));
    ASSERT_TRUE(StepUntil([&] { return events.Count("source destroyed") > 0; }, 60));
    Step(8);
    Picture("5-source-burst");
    ASSERT_TRUE(star);
    Step(30);
    Picture("6-star-bursting");
    Step(90);
    Picture("7-cleared");
    EXPECT_TRUE(star) << "the star stays ten seconds";
}

TEST_F(EffectsPicturesTest, EveryBurstDecalAndStarALevelLeavesBehindRemovesItself) {
    Step(170);
    const size_t objectsBefore = engine.ObjectCount();
    // Every formation of the level goes at once, each bubble popping with its burst and decal.
    int bubbles = 0;
    for (auto* formation : engine.FindObjectsOfType<BubbleFormation>()) {
        bubbles += static_cast<int>(formation->RemainingBubbles().size());
        formation->Source()->DestroyParentFormation();
    }
    ASSERT_GT(bubbles, 0);
    Step();
    EXPECT_EQ(events.Count("popped"), bubbles);
    EXPECT_FALSE(engine.FindObjectsOfType<engine::ParticleSystem>().empty());
    EXPECT_FALSE(engine.FindObjectsOfType<BubbleSplatter>().empty());

    Step(2 * 64);
    EXPECT_TRUE(engine.FindObjectsOfType<engine::ParticleSystem>().empty()) << "bursts are over within two seconds";
    EXPECT_FALSE(engine.FindObjectsOfType<BubbleSplatter>().empty()) << "decals stay a while";
    Step(9 * 64);
    EXPECT_TRUE(engine.FindObjectsOfType<BubbleSplatter>().empty());
    EXPECT_TRUE(engine.FindObjectsOfType<BubbleFormationStar>().empty());
    EXPECT_LT(engine.ObjectCount(), objectsBefore) << "nothing piles up";
}

}  // namespace

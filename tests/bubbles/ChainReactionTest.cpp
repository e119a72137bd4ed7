#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleFormationStar.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/BubbleSameColorDestroyer.h"
#include "bubbles/SourceBubble.h"
#include "game/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/RestWatch.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/BubbleEffects.h"
#include "support/BoardFixture.h"

namespace {

using testing_support::BoardFixture;

constexpr float SPEED = 20.0f;

/// A source of radius 1 at the formation's origin with a column of bubbles hanging below it: only
/// the top one touches the source, each of the others hangs on the one above.
FormationAsset Column(std::vector<int> colours, std::vector<FormationAsset::Bubble> extra = {}) {
    std::vector<FormationAsset::Bubble> bubbles;
    for (size_t i = 0; i < colours.size(); ++i)
        bubbles.push_back(BoardFixture::AtXY({0.0f, -1.5f - static_cast<float>(i)}, colours[i]));
    bubbles.insert(bubbles.end(), extra.begin(), extra.end());
    return BoardFixture::Record(std::move(bubbles));
}

class ChainReactionTest : public BoardFixture {
protected:
    float Delay() { return GameManager::Instance->Config().DelayBetweenBubblePops(); }
    int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / DT - 1e-4f)); }
    glm::vec2 Board(glm::vec2 offset) const { return BOARD + offset; }
    bool Alive(const engine::Ref<Bubble>& bubble) const { return static_cast<bool>(bubble); }
};

TEST_F(ChainReactionTest, TheFifthTouchOfAWallPopsTheShotAndReportsItDiedBeforeTheCollision) {
    // Two walls 8 apart far below the board; the shot runs back and forth between them.
    engine::SceneObject* rightWall = nullptr;
    for (float x : {-4.5f, 4.5f}) {
        auto& wall = Make("Wall");
        rightWall = &wall;
        wall.SetLayer(engine::Layers::Walls);
        wall.transform().SetPosition({Board({x, -30.0f}), 0.0f});
        wall.transform().SetLocalScale({1.0f, 10.0f, 1.0f});
        wall.AddComponent<engine::BoxCollider2D>().SetSharedMaterial({.friction = 0.0f, .bounciness = 1.0f});
    }
    engine::Ref<Bubble> shot = Fire(0, Board({0.0f, -30.0f}), {SPEED, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collided") == 4; }));
    EXPECT_TRUE(Alive(shot));
    EXPECT_EQ(events.Count("died"), 0);
    EXPECT_EQ(events.Count("popped"), 0);

    // The burst shot stays in the world until the frame ends, so a later physics step of the same
    // frame (or a corner) can touch a wall again: it finds the shot gone, and it dies only once.
    Bubble* flying = shot.Get();
    bool touchedAgain = false;
    engine::Connections connections;
    connections += Bubble::OnCollided.Subscribe([&] {
        if (touchedAgain || events.Count("collided") != 5) return;
        touchedAgain = true;
        engine::Collision2D again;
        again.gameObject = rightWall;
        again.normal = {-1.0f, 0.0f};
        again.relativeVelocity = {SPEED, 0.0f};
        flying->OnCollisionEnter2D(again);
    });
    ASSERT_TRUE(StepUntil([&] { return events.Count("collided") >= 5; }));
    ASSERT_TRUE(touchedAgain);
    std::vector<std::string> last;
    for (auto it = events.end() - 3; it != events.end(); ++it) last.push_back(it->event);
    EXPECT_EQ(last, (std::vector<std::string>{"popped", "died", "collided"}));
    EXPECT_EQ(events.Count("died"), 1);
    EXPECT_EQ(events.Count("collided"), 5);
    Step();
    EXPECT_FALSE(Alive(shot));
}

TEST_F(ChainReactionTest, AGroupTooSmallSticksAndReportsTheReactionOverAfterATenthOfASecond) {
    BubbleFormation& formation = Place(Column({0, 1}));
    engine::Ref<Bubble> anchor = BubbleNear(formation, Board({0.0f, -2.5f}));
    engine::Ref<Bubble> shot = Fire(1, Board({0.0f, -12.0f}), {0.0f, SPEED});
    ASSERT_TRUE(StepUntil([&] { return events.Count("stuck") == 1; }));
    const int contact = Frame();

    // It took the free slot of the anchor's lattice nearest to the touch: right below the anchor
    // lies between two slots, and the lower-numbered one wins.
    const glm::vec3 at = shot->transform().position();
    EXPECT_NEAR(at.x, BOARD.x - 0.5f, 1e-3f);
    EXPECT_NEAR(at.y, -2.5f - std::sqrt(3.0f) / 2.0f, 1e-3f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(shot->FormationAttachedTo().Get(), &formation);
    EXPECT_EQ(shot->transform().parent(), &formation.transform());
    EXPECT_EQ(shot->gameObject().layer(), engine::Layers::AttachedBubbles);

    ASSERT_TRUE(StepUntil([&] { return events.Count("finished") == 1; }));
    EXPECT_EQ(Frame() - contact, FramesFor(BubbleFormation::ChainReactionFinishDelay));
    // Its own body and its one-shot handler are gone; it now moves with the formation's body.
    EXPECT_EQ(shot->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(shot->GetComponent<BubbleSameColorDestroyer>(), nullptr);
    EXPECT_TRUE(Alive(anchor));
    EXPECT_EQ(events.Count("collected"), 0);
    EXPECT_EQ(formation.RemainingBubbles().size(), 3u);
}

TEST_F(ChainReactionTest, AGroupBigEnoughPopsFromTheShotOutwardsOneDelayApartThenCollects) {
    BubbleFormation& formation = Place(Column({0, 1, 1}));
    engine::Ref<Bubble> top = BubbleNear(formation, Board({0.0f, -1.5f}));
    engine::Ref<Bubble> middle = BubbleNear(formation, Board({0.0f, -2.5f}));
    engine::Ref<Bubble> bottom = BubbleNear(formation, Board({0.0f, -3.5f}));
    engine::Ref<Bubble> shot = Fire(1, Board({0.0f, -12.0f}), {0.0f, SPEED});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") == 1; }));
    const int contact = Frame();
    EXPECT_FALSE(Alive(shot)) << "the shot pops in the frame it touched";

    ASSERT_TRUE(StepUntil([&] { return events.Count("finished") == 1; }));
    const int delay = FramesFor(Delay());
    EXPECT_EQ(events.FramesOf("collected"), (std::vector<int>{contact, contact + delay, contact + 2 * delay}));
    EXPECT_EQ(events.FramesOf("finished"),
              std::vector<int>{contact + 3 * delay + FramesFor(BubbleFormation::ChainReactionFinishDelay)});
    EXPECT_EQ(events.Count("stuck"), 0);
    EXPECT_FALSE(Alive(shot));
    EXPECT_FALSE(Alive(middle));
    EXPECT_FALSE(Alive(bottom));
    EXPECT_TRUE(Alive(top)) << "another colour, still on the source";
}

// Between two pops nothing the engine sees may move, yet the window must keep its full rate.
TEST_F(ChainReactionTest, AChainReactionHoldsOffTheRestFromTheTouchUntilItReportsItsEnd) {
    Place(Column({0, 1, 1}));
    const engine::RestWatch& rest = engine.Service<engine::RestWatch>();
    Fire(1, Board({0.0f, -12.0f}), {0.0f, SPEED});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") == 1; }));
    while (events.Count("finished") == 0 && Frame() < 2000) {
        ASSERT_EQ(rest.claims(), 1u) << "frame " << Frame();
        Step();
    }
    EXPECT_EQ(events.Count("finished"), 1);
    EXPECT_EQ(rest.claims(), 0u);
}

TEST_F(ChainReactionTest, BubblesCutOffByAPoppedGroupPopTogetherOneDelayAfterTheLastPop) {
    // The top bubble and one beside it are of the shot's colour; two more hang below the top one.
    BubbleFormation& formation = Place(Column({1, 0, 2}, {AtXY({1.0f, -1.5f}, 1)}));
    engine::Ref<Bubble> below = BubbleNear(formation, Board({0.0f, -2.5f}));
    engine::Ref<Bubble> lowest = BubbleNear(formation, Board({0.0f, -3.5f}));
    Fire(1, Board({12.0f, -1.5f}), {-SPEED, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") == 1; }));
    const int contact = Frame();
    ASSERT_TRUE(StepUntil([&] { return events.Count("finished") == 1; }));

    const int delay = FramesFor(Delay());
    EXPECT_EQ(events.FramesOf("collected"), (std::vector<int>{contact, contact + delay, contact + 2 * delay,
                                                              contact + 3 * delay, contact + 3 * delay}));
    EXPECT_FALSE(Alive(below));
    EXPECT_FALSE(Alive(lowest));
    EXPECT_EQ(formation.RemainingBubbles().size(), 0u);
    EXPECT_TRUE(formation.Source()) << "the source itself stays";
}

TEST_F(ChainReactionTest, AShotAtTheSourceTakesTheWholeFormationAndSetsTheStarFree) {
    BubbleFormation& formation = Place(Column({0, 1, 2, 3}));
    engine::Ref<BubbleFormation> formationRef = formation;
    engine::Ref<BubbleFormationStar> star = formation.Source()->Star();
    engine::Ref<Bubble> shot = Fire(2, Board({0.0f, 10.0f}), {0.0f, -SPEED});
    bool stuckToSource = false;
    engine::Connection watch = Bubble::OnPopped.Subscribe([&] {
        if (shot && shot->FormationAttachedTo()) stuckToSource = true;
    });
    ASSERT_TRUE(StepUntil([&] { return events.Count("popped") > 0; }));
    const int contact = Frame();

    EXPECT_FALSE(Alive(shot));
    EXPECT_FALSE(stuckToSource) << "a shot never sticks to a source";
    EXPECT_EQ(events.Count("collected"), 4) << "each remaining bubble counts, the shot does not";
    EXPECT_EQ(events.Count("popped"), 5);
    EXPECT_FALSE(formationRef);
    // Reported as the formation went, at the end of the frame of the hit.
    EXPECT_EQ(events.FramesOf("source destroyed"), std::vector<int>{contact});
    ASSERT_TRUE(star);
    EXPECT_EQ(star->transform().parent(), nullptr);
    EXPECT_NEAR(star->transform().position().x, BOARD.x, 1e-3f);
    Step();
    EXPECT_TRUE(star->AnimatorCached()->IsInState("Explode"));

    Step(FramesFor(BubbleFormationStar::SecondsAfterBurst) - 2);
    EXPECT_TRUE(star) << "the burst star stays for its ten seconds";
    Step(3);
    EXPECT_FALSE(star);
    EXPECT_EQ(events.Count("source destroyed"), 1);
}

TEST_F(ChainReactionTest, AFormationOfTwoSourceBubblesGoesByAHitOnEitherAndHangsOnBoth) {
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        // Two source bubbles 4 apart, each holding a column of its own.
        FormationAsset record = Record({AtXY({-2.0f, -1.5f}, 0), AtXY({-2.0f, -2.5f}, 1), AtXY({2.0f, -1.5f}, 2)});
        record.source.bubbles = {{{-2.0f, 0.0f}, 1.0f}, {{2.0f, 0.0f}, 1.0f}};
        const glm::vec2 where = BOARD + glm::vec2(side * 20.0f, 0.0f);
        BubbleFormation& formation = Place(record, where);
        engine::Ref<BubbleFormation> alive = formation;
        EXPECT_TRUE(BubbleHelper::GetDisconnectedBubbles(formation).empty());
        const int collected = events.Count("collected");
        Fire(3, where + glm::vec2(side * 2.0f, 10.0f), {0.0f, -SPEED});
        ASSERT_TRUE(StepUntil([&] { return !alive; }, 120));
        EXPECT_EQ(events.Count("collected") - collected, 3);
    }
    EXPECT_EQ(events.Count("source destroyed"), 2);
}

TEST_F(ChainReactionTest, AReactionWhoseFormationGoesHalfWayNeverReportsItsEnd) {
    BubbleFormation& formation = Place(Column({0, 1, 1, 1}));
    Fire(1, Board({0.0f, -12.0f}), {0.0f, SPEED});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") == 2; }));
    formation.Source()->DestroyParentFormation();
    Step(120);
    EXPECT_EQ(events.Count("finished"), 0);
    EXPECT_EQ(events.Count("collected"), 5) << "the shot and the four bubbles, each once";
    EXPECT_EQ(events.Count("source destroyed"), 1);
}

TEST_F(ChainReactionTest, ABubbleReachedTwiceInOneFramePopsAndCountsOnce) {
    // The shot's group pops the shot, and in that same frame the source goes (as a bomb's blast
    // would take it): the shot, still in the formation until the frame ends, is not popped again.
    BubbleFormation& formation = Place(Column({0, 1, 1}));
    engine::Ref<BubbleFormationSource> source = formation.Source();
    engine::Connection sameFrame = BubbleFormation::OnBubbleCollected.Subscribe([&] {
        if (source && !source.IsPendingDestroy()) source->DestroyParentFormation();
    });
    Fire(1, Board({0.0f, -12.0f}), {0.0f, SPEED});
    ASSERT_TRUE(StepUntil([&] { return events.Count("collected") > 0; }));
    Step(60);
    EXPECT_EQ(events.Count("collected"), 4);
    EXPECT_EQ(events.Count("popped"), 4);
    EXPECT_EQ(events.Count("source destroyed"), 1);
}

TEST_F(ChainReactionTest, AFormationGoneWithoutAManagerReportsNothing) {
    BubbleFormation& formation = Place(Column({0}));
    engine::Ref<BubbleFormationSource> source = formation.Source();
    engine.Destroy(GameManager::Instance->gameObject());
    Step();
    ASSERT_FALSE(GameManager::Instance);
    source->DestroyParentFormation();
    Step();
    EXPECT_EQ(events.Count("collected"), 1);
    EXPECT_EQ(events.Count("source destroyed"), 0);
}

TEST_F(ChainReactionTest, BubblesWithoutEffectsPopAndGoAllTheSame) {
    // The pop is the bubble's own: what its effects draw is no part of it, so a formation whose
    // bubbles carry none still takes every collected one off the board.
    BubbleFormation& formation = Place(Column({0, 1}));
    std::vector<engine::Ref<Bubble>> bubbles;
    for (Bubble* bubble : formation.RemainingBubbles()) {
        engine.Destroy(*bubble->GetComponent<BubbleEffects>());
        bubbles.emplace_back(bubble);
    }
    Step();
    for (const engine::Ref<Bubble>& bubble : bubbles) {
        ASSERT_TRUE(bubble);
        bubble->Initialize(Colour(0));  // caches its (now missing) effects again
        ASSERT_EQ(bubble->Effects(), nullptr);
    }
    formation.Source()->DestroyParentFormation();
    EXPECT_EQ(events.Count("popped"), 2);
    EXPECT_EQ(events.Count("collected"), 2);
    Step();
    for (const engine::Ref<Bubble>& bubble : bubbles) EXPECT_FALSE(bubble) << "popped and destroyed";
}

class FormationBodyTest : public ChainReactionTest {};

TEST_F(FormationBodyTest, AHitSwingsAHangingFormationALittleAboutItsOriginAndItSettles) {
    // A row of twelve hanging off its source, hit at its far end by a shot of the game's speed.
    std::vector<FormationAsset::Bubble> row;
    for (int i = 0; i < 12; ++i) row.push_back(AtXY({1.5f + static_cast<float>(i), 0.0f}, i % 2));
    BubbleFormation& formation = Place(Record(row, {0.0f, 0.0f}, 1.0f, FormationAsset::BodyType::Pinned));
    auto* body = formation.GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(formation.transform().eulerAngles().z, 0.0f, 0.01f) << "the entry turn ends upright";

    const float speed = GameManager::Instance->Config().BubbleShootForce();
    Fire(2, Board({12.0f, -8.0f}), {0.0f, speed});
    ASSERT_TRUE(StepUntil([&] { return events.Count("stuck") == 1; }));
    float widest = 0.0f;
    for (int frame = 0; frame < 64 * 3; ++frame) {
        Step();
        widest = std::max(widest, std::abs(formation.transform().eulerAngles().z));
        EXPECT_NEAR(glm::length(glm::vec2(formation.transform().position()) - BOARD), 0.0f, 1e-3f);
    }
    EXPECT_GT(widest, 1.0f) << "the hit is felt";
    EXPECT_LT(widest, 9.0f) << "but only a little";
    EXPECT_LT(std::abs(body->angularVelocity()), 0.5f) << "degrees a second, three seconds later";
}

}  // namespace

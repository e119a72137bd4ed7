/*
 * Launches bombs through the physics world and checks what a wall touch, a bubble touch and a
 * source touch each lead to. The fixture keeps one shared event log, to which the constructor adds
 * the bomb's own two events, so the tests can judge order and frame as well as counts. Tests that
 * need a formation place it first, then fire, step until the blast and read the log. Objects
 * expected to vanish are held through Ref, which tests false once its target is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "shooter/ShotFlight.h"
#include "support/BoardFixture.h"

namespace {

using testing_support::BoardFixture;

/// Bombs fired the way the magazine fires them, at formations placed on the board.
class BubbleBombTest : public BoardFixture {
protected:
    BubbleBombTest() {
        // Both events belong to the class, not to one bomb, so subscribing before any bomb exists
        // still covers those fired later.
        _bombConnections += BubbleBomb::OnCollided.Subscribe(events.Noter("bomb collided"));
        _bombConnections += BubbleBomb::OnExploded.Subscribe(events.Noter("exploded"));
    }

    // The returned reference is good only while the bomb lives; a caller that steps on to the
    // explosion should keep a Ref instead.
    BubbleBomb& FireBomb(glm::vec2 from, glm::vec2 velocity) {
        // glm::quat takes w first, so (1, 0, 0, 0) is the identity: no turn.
        engine::SceneObject& object = engine.Instantiate(*GameManager::Instance->Prefabs().BubbleBomb(),
                                                         glm::vec3(from, 0.0f), glm::quat(1, 0, 0, 0));
        auto& bomb = *object.GetComponent<BubbleBomb>();
        bomb.EnableCollisions(false);
        Step();  // loaded: it announces itself and waits with its collider off
        bomb.EnableCollisions(true);
        bomb.PrepareForShoot();
        auto& body = object.AddComponent<engine::Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetFreezeRotation(true);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        // Flown under the shot rule, as the magazine flies its shots.
        ShotFlight::InstallIn(body.gameObject().engine().Service<engine::PhysicsWorld>());
        // An impulse changes velocity by itself divided by mass, so the argument equals the launch
        // speed only for a body of mass 1.
        body.AddForce(velocity, engine::ForceMode2D::Impulse);
        return bomb;
    }

    /// A source of radius 1 at the origin, a row of five bubbles running right from it (A at 1.5
    /// to E at 5.5) and F alone at -4, hanging on nothing; placed among the phase being played,
    /// whose formations a bomb's collection pass visits.
    BubbleFormation& PlaceRow() {
        std::vector<FormationAsset::Bubble> bubbles;
        // Colours alternate 0, 1, 0, 1, 0, so no two neighbours match and a same-colour group
        // cannot explain the pops.
        for (int i = 0; i < 5; ++i) bubbles.push_back(AtXY({1.5f + static_cast<float>(i), 0.0f}, i % 2));
        bubbles.push_back(AtXY({-4.0f, 0.0f}, 2));
        BubbleFormation& formation = Place(Record(bubbles));
        formation.transform().SetParent(&GameManager::Instance->CurrentPhase()->transform(), true);
        return formation;
    }

    engine::Connections _bombConnections;
};

TEST_F(BubbleBombTest, TheFifthWallTouchExplodesItThenReportsItDiedAndTheBlastInTheOpenTakesNothing) {
    // Two walls 8 apart far from everything; the bomb runs back and forth between them.
    for (float x : {-4.5f, 4.5f}) {
        auto& wall = Make("Wall");
        wall.SetLayer(engine::Layers::Walls);
        wall.transform().SetPosition({BOARD.x + x, -60.0f, 0.0f});
        wall.transform().SetLocalScale({0.5f, 6.0f, 1.0f});
        // Without friction and with full bounce the bomb keeps coming back, which it must do to
        // reach a fifth touch.
        wall.AddComponent<engine::BoxCollider2D>().SetSharedMaterial({.friction = 0.0f, .bounciness = 1.0f});
    }
    engine::Ref<BubbleBomb> bomb = FireBomb({BOARD.x, -60.0f}, {20.0f, 0.0f});
    ASSERT_TRUE(StepUntil([&] { return !bomb; }, 400));
    // Comparing the whole list also proves that the fifth touch is still reported as a collision
    // before the blast.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"bomb collided", "bomb collided", "bomb collided",
                                                        "bomb collided", "bomb collided", "exploded", "died"}));
    EXPECT_EQ(events.Count("popped"), 0);
    EXPECT_EQ(events.Count("collected"), 0);
}

TEST_F(BubbleBombTest, ABubbleTouchPopsWhatTheBlastReachesSparesTheSourceAndCollectsOnlyWhatHungOnNothing) {
    BubbleFormation& formation = PlaceRow();
    const engine::Ref<Bubble> a = BubbleNear(formation, BOARD + glm::vec2(1.5f, 0.0f));
    const engine::Ref<Bubble> b = BubbleNear(formation, BOARD + glm::vec2(2.5f, 0.0f));
    const engine::Ref<Bubble> f = BubbleNear(formation, BOARD + glm::vec2(-4.0f, 0.0f));
    const engine::Ref<BubbleFormationSource> source = formation.Source();
    // Up into A from below: the blast of 1.5 reaches A and B (and the source's rim), not C.
    glm::vec2 blastAt{0.0f};
    // The position is read inside the handler, while the bomb can still be found; after the step
    // it may be gone.
    _bombConnections += BubbleBomb::OnExploded.Subscribe([&] {
        for (auto* bomb : engine.FindObjectsOfType<BubbleBomb>()) blastAt = glm::vec2(bomb->transform().position());
    });
    FireBomb(BOARD + glm::vec2(1.5f, -6.0f), {0.0f, 20.0f});
    ASSERT_TRUE(StepUntil([&] { return events.Count("exploded") == 1; }, 200));
    // Contact comes with centres 1 apart, at (1.5, -1) from the board's origin. From there A is 1
    // away and B about 1.41, both within 1.5, while C's centre is about 2.24 away. The source's
    // centre is about 1.80 away, but its rim only 0.80.
    EXPECT_NEAR(glm::distance(blastAt, BOARD + glm::vec2(1.5f, -1.0f)), 0.0f, 0.05f);

    EXPECT_EQ(events.Count("popped"), 3) << "A and B by the blast, F by the collection";
    EXPECT_EQ(events.Count("collected"), 1) << "only F: the blasted bubbles are not collected";
    // Unlike a wall, a bubble sets the bomb off without a collision report.
    EXPECT_EQ(events.Count("bomb collided"), 0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(f);
    EXPECT_TRUE(source) << "a source inside the blast is not a bubble";
    EXPECT_EQ(formation.RemainingBubbles().size(), 3u) << "C, D and E hang on a popped bubble until the next pass";
    for (const auto& noted : events) EXPECT_EQ(noted.frame, events.front().frame) << noted.event;

    // This second pass adds C, D and E to F, taking the count from 1 to 4.
    formation.CollectDisconnectedBubbles();
    EXPECT_EQ(events.Count("collected"), 4);
    Step();
    EXPECT_TRUE(formation.RemainingBubbles().empty());
}

TEST_F(BubbleBombTest, ASourceTouchTakesTheWholeFormationFirstThenExplodes) {
    BubbleFormation& formation = PlaceRow();
    const engine::Ref<BubbleFormation> alive = formation;
    // Rising along x = 0, the bomb meets the source's underside before it can come near A, whose
    // centre is 1.5 to the side.
    FireBomb(BOARD + glm::vec2(0.0f, -6.0f), {0.0f, 20.0f});
    ASSERT_TRUE(StepUntil([&] { return events.Count("exploded") == 1; }, 200));
    EXPECT_EQ(events.Count("collected"), 6) << "every bubble of the formation, F included";
    EXPECT_EQ(events.Count("source destroyed"), 1) << "at the end of the frame, while playing";
    const auto order = events.Names();
    const auto exploded = std::find(order.begin(), order.end(), "exploded");
    EXPECT_EQ(std::count(order.begin(), exploded, std::string("collected")), 6) << "collected before the blast";
    // A missing event would give end(), which also lies after the blast, so this check relies on
    // the count of 1 above.
    EXPECT_EQ(std::find(order.begin(), order.end(), "source destroyed") > exploded, true);
    EXPECT_FALSE(alive);
}

}  // namespace

// The level-1 shooting hint in the "Level" scene of the "shooting" fixture set: one fixed
// formation per phase, its source at (0, 4) with a row of three bubbles to its right.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/IProjectile.h"
#include "levels/LevelPhase.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "support/Happenings.h"
#include "support/RaiseEvent.h"
#include "support/ShootingFixture.h"
#include "tutorials/Tutorial_Shooting.h"

namespace {

using namespace testing_support;

class TutorialShootingTest : public ShootingFixture {
protected:
    void SetUp() override {
        StartLevel(0);
        _connections += BubbleFormation::OnChainReactionFinished.Subscribe([this] { ++chainReactions; });
    }

    Tutorial_Shooting& Tutorial() const {
        const auto all = engine.FindObjectsOfType<Tutorial_Shooting>();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    engine::SceneObject& Hand() const { return *Tutorial().HandInstance(); }
    bool Showing() const { return Tutorial().HandInstance() && Hand().activeSelf(); }
    /// Runs frames until the hand shows; false if it never does within `maxFrames`.
    bool StepUntilShowing(int maxFrames = 600) {
        return StepUntil([this] { return Showing(); }, maxFrames);
    }
    /// A press low on the screen, below the aiming threshold: held, it aims at nothing.
    static constexpr glm::vec2 IDLE_TOUCH{6.0f, -15.0f};

    /// Puts a finger (low on the screen, aiming at nothing) or a key down, or lifts it.
    void Hold(bool key, bool down) {
        auto& input = engine.Service<engine::InputSystem>();
        if (key)
            down ? input.PressKey(engine::KeyCode::Space) : input.ReleaseKey(engine::KeyCode::Space);
        else
            down ? PressAt(IDLE_TOUCH) : ReleaseAt(IDLE_TOUCH);
    }
    /// Fires at `aim` and follows the shot frame by frame: the hand stays hidden until its chain
    /// reaction has finished and shows on the frame after.
    void ShootAndExpectHiddenUntilFinished(glm::vec2 aim) {
        const int before = chainReactions;
        TapAt(aim);
        ASSERT_TRUE(Shooter().SomethingIsBeingShot());
        for (int i = 0; i < 600 && chainReactions == before; ++i) {
            EXPECT_FALSE(Showing()) << "frame " << i << (Shooter().SomethingIsBeingShot() ? " in flight" : " landed");
            Step();
        }
        ASSERT_EQ(chainReactions, before + 1);
        EXPECT_FALSE(Showing()) << "the frame's Update ran before the reaction finished";
    }

    int chainReactions = 0;
    engine::Connections _connections;
};

TEST_F(TutorialShootingTest, ShowsOnlyAfterTheDelayAndNeverWhileAFingerOrKeyIsDown) {
    ASSERT_NE(Tutorial().HandInstance(), nullptr) << "the hand is spawned at the level start";
    EXPECT_FALSE(Hand().survivesSceneLoad());
    EXPECT_TRUE(Tutorial().gameObject().survivesSceneLoad());
    while (engine::Time::timeSinceLevelLoad() < 2.0f) {
        EXPECT_EQ(Showing(), engine::Time::timeSinceLevelLoad() > Tutorial_Shooting::ShowDelaySeconds)
            << "at " << engine::Time::timeSinceLevelLoad() << " s";
        Step();
    }
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "key" : "touch");
        ASSERT_TRUE(Showing());
        Hold(key, true);
        for (int i = 0; i < 10; ++i) {
            Step();
            EXPECT_FALSE(Showing());
        }
        Hold(key, false);
        Step();
        EXPECT_TRUE(Showing());
        EXPECT_FALSE(Shooter().SomethingIsBeingShot());
    }
}

TEST_F(TutorialShootingTest, AShotHidesItUntilItsChainReactionFinishesAndTwoFinishedReactionsEndIt) {
    ASSERT_TRUE(StepUntilShowing());
    ShootAndExpectHiddenUntilFinished(ROW_END);
    Step();
    EXPECT_TRUE(Showing()) << "back after the first reaction";
    EXPECT_EQ(Tutorial().TimesShowedHand(), 1);

    ShootAndExpectHiddenUntilFinished(ROW_END);
    EXPECT_EQ(Tutorial().TimesShowedHand(), 2);
    LevelPhase* phase = Manager().CurrentPhase();
    ASSERT_NE(phase, nullptr);
    ASSERT_FALSE(phase->RemainingBubbles().empty()) << "the shots must leave bubbles for this case";
    for (int i = 0; i < 64 * 3; ++i) {
        Step();
        ASSERT_FALSE(Showing()) << "after two reactions, frame " << i;
    }

    // A phase down to its source alone: the hand points at it whatever else holds, a finger included.
    for (Bubble* bubble : phase->RemainingBubbles()) engine.Destroy(bubble->gameObject());
    PressAt(IDLE_TOUCH);
    Step(2);
    ASSERT_TRUE(phase->RemainingBubbles().empty());
    EXPECT_TRUE(Showing());
    ASSERT_TRUE(StepUntil([&] { return glm::distance(glm::vec2(Hand().transform().position()), SOURCE) < 0.01f; }));
}

TEST_F(TutorialShootingTest, AProjectileUsedUpByReboundsLetsItShowAgainWithoutCounting) {
    ASSERT_TRUE(StepUntilShowing());
    // What the shooter raises, and a projectile of its own used up; nothing the shooter fired is in flight.
    testing_support::Raise(BubbleShooter::OnProjectileShot);
    for (int i = 0; i < 64; ++i) {
        Step();
        ASSERT_FALSE(Showing());
    }
    testing_support::ProjectileUsedUp(engine);
    Step();
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Tutorial().TimesShowedHand(), 0);
}

TEST_F(TutorialShootingTest, DisablingWithdrawsEveryHandlerAndEnablingRestoresThem) {
    auto counts = [] {
        return std::vector<size_t>{
            GameManager::OnLevelStarted.SubscriberCount(), BubbleShooter::OnProjectileShot.SubscriberCount(),
            BubbleFormation::OnChainReactionFinished.SubscriberCount(), IProjectile::OnDied.SubscriberCount()};
    };
    const std::vector<size_t> enabled = counts();
    engine::SceneObject& tutorial = Tutorial().gameObject();
    tutorial.SetActive(false);
    const std::vector<size_t> expected{enabled[0] - 1, enabled[1] - 1, enabled[2] - 2, enabled[3] - 1};
    EXPECT_EQ(counts(), expected);
    tutorial.SetActive(true);
    EXPECT_EQ(counts(), enabled);
}

TEST_F(TutorialShootingTest, GlidesAFixedShareOfTheWayToTheNearestTargetOneUnitNearerTheCamera) {
    ASSERT_TRUE(StepUntilShowing());
    WaitSettled();
    LevelPhase& phase = *Manager().CurrentPhase();
    const engine::Transform& source = phase.BubbleFormations().front()->Source()->transform();
    const engine::Transform& first = phase.RemainingBubbles().front()->transform();
    // Squared up exactly (its entry turn may leave a trace of tilt), so the row is level with the
    // source to the last bit and a tie below is a true tie.
    phase.BubbleFormations().front()->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_EQ(source.position().y, first.position().y) << "the fixture's row must be level with its source";
    const glm::vec3 scale = Hand().transform().localScale();
    const glm::quat rotation = Hand().transform().rotation();

    // The shooter moved along the row's line: the source is nearest left of the midpoint, the
    // first bubble right of it, and at the midpoint the tie goes to the bubble, listed first.
    const float middle = 0.5f * (source.position().x + first.position().x);
    struct Case {
        float shooterX;
        const engine::Transform* target;
        const char* name;
    };
    const Case cases[] = {
        {middle - 0.05f, &source, "source nearer"}, {middle + 0.05f, &first, "bubble nearer"}, {middle, &first, "tie"}};
    engine::Transform& shooter = Shooter().transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shooter.SetPosition({c.shooterX, shooter.position().y, shooter.position().z});
        const glm::vec3 goal = c.target->position() + glm::vec3(0.0f, 0.0f, -1.0f);
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 before = Hand().transform().position();
            Step();
            const glm::vec3 expected = before + (goal - before) * (DT * Tutorial_Shooting::GlideRate);
            ASSERT_LT(glm::distance(Hand().transform().position(), expected), 1e-4f) << "frame " << i;
        }
        // A long frame takes it all the way, not past.
        engine.Frame(0.3f);
        EXPECT_LT(glm::distance(Hand().transform().position(), goal), 1e-5f);
    }
    EXPECT_EQ(Hand().transform().localScale(), scale);
    EXPECT_EQ(Hand().transform().rotation(), rotation);
}

TEST_F(TutorialShootingTest, OnceTheLastPhaseIsClearedTheHandStaysWhereItIs) {
    ASSERT_TRUE(StepUntilShowing());
    ShootAt(SOURCE);
    ASSERT_EQ(Manager().CurrentPhase(), nullptr) << "the fixture's level has one phase";
    testing_support::ProjectileUsedUp(engine);  // lifts the shot's hiding, so the hand shows with nothing to aim at
    Step();
    ASSERT_TRUE(Showing());
    const glm::vec3 at = Hand().transform().position();
    Step(32);
    EXPECT_TRUE(Showing());
    EXPECT_EQ(Hand().transform().position(), at);
}

}  // namespace

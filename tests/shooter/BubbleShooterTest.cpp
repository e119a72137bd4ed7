/*
 * Plays levels through simulated touches and checks the shooter's state, the magazine's count and
 * the number of shots. A press, move or release is followed by a step before its effect is
 * checked, because the state is read after the frame has run. Tests that expect a touch to work
 * first wait out the warm-up, during which the shooter ignores input. Shots are counted through
 * the class-wide shot event, so an unwanted shot shows up as a wrong count.
 */
#include <gtest/gtest.h>

#include "bubbles/IProjectile.h"
#include "game/BuyExtraBubbles.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleShooterSwitcher.h"
#include "support/Happenings.h"
#include "support/RaiseEvent.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;
using State = BubbleShooter::ShooterState;

/// Level 2 of the shooting set: the ordinary tuning, two loaded projectiles, two shots.
class BubbleShooterTest : public ShootingFixture {
protected:
    void SetUp() override {
        StartLevel(1);
        // The event belongs to the class rather than to one shooter, and the handler captures
        // this, so its connection is kept in the fixture.
        _connections += BubbleShooter::OnProjectileShot.Subscribe([this] { ++shots; });
    }
    float ShooterY() const { return Shooter().transform().position().y; }

    int shots = 0;
    engine::Connections _connections;
};

TEST_F(BubbleShooterTest, RefusesToAimOrFireInTheFirstHalfSecond) {
    PressAt(Above());
    Step();
    // Guards the premise: if the first step ran past the warm-up, staying idle would prove
    // nothing.
    EXPECT_LT(engine::Time::timeSinceLevelLoad(), BubbleShooter::WarmUpSeconds);
    EXPECT_EQ(Shooter().State(), State::Idle);
    ReleaseAt(Above());
    Step();
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Magazine().Count(), 2u);

    // The same touch now fires, which shows that only the warm-up held it back; the count drops
    // from 2 to 1.
    WaitWarmUp();
    TapAt(Above());
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Magazine().Count(), 1u);
}

TEST_F(BubbleShooterTest, AimsOnlyWhenTheFingerIsMoreThanOneUnitAboveTheShooter) {
    WaitWarmUp();
    auto* camera = engine::Camera::main();
    // The pixel row whose world height is exactly the threshold (30 pixels to the unit here).
    const glm::vec2 threshold(0.0f, ShooterY() + BubbleShooter::AimThreshold);
    const glm::vec2 screen = ScreenOf(threshold);
    // The cases differ from the threshold by as little as one pixel, 1/30 of a unit, so the
    // conversion to the screen and back must not drift.
    ASSERT_FLOAT_EQ(camera->ScreenToWorldPoint(glm::vec3(screen, 0.0f)).y, threshold.y);

    struct Case {
        float pixelsAbove;
        State expected;
    } cases[] = {{0.0f, State::AimingAbandoned},
                 {-40.0f, State::AimingAbandoned},
                 {1.0f, State::Aiming},
                 {600.0f, State::Aiming}};
    // Exactly on the threshold still abandons the aim, while one pixel higher aims. The 170 pixels
    // sideways put the finger more than five units off to the side, so it is height that counts,
    // not distance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsAbove);
        engine.Service<engine::InputSystem>().Press(screen + glm::vec2(170.0f, c.pixelsAbove));
        Step();
        EXPECT_EQ(Shooter().State(), c.expected);
        if (c.expected == State::Aiming) {
            // Converted from the same pixel as the press, so the aim point can be compared
            // exactly.
            const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(screen + glm::vec2(170.0f, c.pixelsAbove), 0));
            EXPECT_EQ(Shooter().AimPoint(), glm::vec2(world));
        }
        // Dragged down out of the aim before lifting, so nothing fires.
        engine.Service<engine::InputSystem>().Move(screen + glm::vec2(170.0f, -60.0f));
        Step();
        engine.Service<engine::InputSystem>().Release(screen + glm::vec2(170.0f, -60.0f));
        Step();
        EXPECT_EQ(shots, 0);
    }
}

TEST_F(BubbleShooterTest, DraggingBelowTheThresholdAndBackAimsAgainAndOnlyAnAimingReleaseFires) {
    WaitWarmUp();
    const glm::vec2 high = Above(8.0f), low = Above(-3.0f);
    PressAt(high);
    Step();
    EXPECT_EQ(Shooter().State(), State::Aiming);
    MoveTo(low);
    Step();
    EXPECT_EQ(Shooter().State(), State::AimingAbandoned);
    // An abandoned aim points along the shooter's own up vector again, not at the last finger
    // position.
    EXPECT_EQ(Shooter().AimPoint(), glm::vec2(Shooter().transform().up()));
    MoveTo(high);
    Step();
    EXPECT_EQ(Shooter().State(), State::Aiming);
    MoveTo(low);
    Step();
    // Released while the aim is abandoned: nothing fires, and the state stays abandoned instead of
    // returning to idle.
    ReleaseAt(low);
    Step();
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Shooter().State(), State::AimingAbandoned);
}

TEST_F(BubbleShooterTest, AShotLeavesFromTheMagazineTowardsTheAimAndIsHeldInFlight) {
    WaitWarmUp();
    // Taken before the shot, because afterwards the top of the magazine is the next projectile.
    IProjectile* front = Magazine().TopBubble();
    ASSERT_NE(front, nullptr);
    auto& projectile = dynamic_cast<engine::Component&>(*front);
    const glm::vec2 aim = Above(10.0f) + glm::vec2(4.0f, 0.0f);
    // Expectations inside a handler that never ran would pass silently, so the flag proves that it
    // did.
    bool checkedAtShot = false;
    _connections += BubbleShooter::OnProjectileShot.Subscribe([&] {
        // Raised last: moved to the holder, the magazine reloaded, the shooter idle again.
        EXPECT_EQ(projectile.transform().parent(), Shooter().ProjectilesBeingShotParent());
        EXPECT_EQ(Shooter().State(), State::Idle);
        EXPECT_EQ(Magazine().Loaded().size(), 1u);  // two shots: the last one is loaded, none new
        checkedAtShot = true;
    });
    PressAt(aim);
    Step();
    const glm::vec2 from(Magazine().transform().position());
    // The finger's point goes through the screen's pixels, so the aim point is the drag's to within
    // a rounding, and the direction is exactly the one toward it.
    EXPECT_LT(glm::distance(Shooter().AimPoint(), aim), 1e-4f);
    const glm::vec2 toAim = Shooter().AimPoint() - from;
    EXPECT_EQ(Shooter().AimDirection(), toAim / glm::length(toAim));
    ReleaseAt(aim);
    Step();
    ASSERT_TRUE(checkedAtShot);
    auto* body = projectile.gameObject().GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    const glm::vec2 velocity = body->velocity();
    EXPECT_NEAR(glm::length(velocity), Manager().Config().BubbleShootForce(), 1e-3f);
    // The dot product of two unit vectors is 1 when they agree; this tolerance allows an angle of
    // about a quarter of a degree.
    EXPECT_NEAR(glm::dot(glm::normalize(velocity), glm::normalize(aim - from)), 1.0f, 1e-5f);
    EXPECT_TRUE(Shooter().SomethingIsBeingShot());
    // The holder has no parent, so moving or turning the shooter cannot carry a shot in flight
    // along.
    EXPECT_EQ(Shooter().ProjectilesBeingShotParent()->parent(), nullptr);
}

TEST_F(BubbleShooterTest, InputDuringAFlightIsLostNotKeptForTheLanding) {
    WaitWarmUp();
    // Off the far wall and back: a long flight.
    TapAt(Above(0.84f) + glm::vec2(-5.6f, 0.0f));
    ASSERT_EQ(shots, 1);
    ASSERT_TRUE(Shooter().SomethingIsBeingShot());
    PressAt(Above());
    Step();
    ReleaseAt(Above());
    Step();
    ASSERT_TRUE(Shooter().SomethingIsBeingShot()) << "the flight should outlast the tap";
    ASSERT_TRUE(WaitLanded());
    // Extra frames after the landing give a remembered tap the chance to fire before the count is
    // checked.
    Step(5);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Magazine().Count(), 1u);
    EXPECT_EQ(Shooter().State(), State::Idle);
}

TEST_F(BubbleShooterTest, LockedByAWinOrALossUntilExtraShotsAreBought) {
    WaitWarmUp();
    // Both endings run in one level: buying shots returns the shooter to idle, which sets up the
    // next pass.
    for (auto* ending : {&GameManager::OnGameWon, &GameManager::OnGameLost}) {
        testing_support::Raise(*ending);
        EXPECT_EQ(Shooter().State(), State::Locked);
        PressAt(Above());
        Step();
        EXPECT_EQ(Shooter().State(), State::Locked);
        // This drag would turn an aiming shooter to abandoned, but the lock must hold.
        MoveTo(Above(-3.0f));
        Step();
        EXPECT_EQ(Shooter().State(), State::Locked);
        ReleaseAt(Above());
        Step();
        EXPECT_EQ(shots, 0);
        BuyExtraShots(engine);
        EXPECT_EQ(Shooter().State(), State::Idle);
    }
    TapAt(Above());
    EXPECT_EQ(shots, 1);
}

TEST_F(BubbleShooterTest, TheSwapControlSwapsTheLoadedPairAndATapOnItNeverFires) {
    WaitWarmUp();
    ASSERT_EQ(Magazine().Loaded().size(), 2u);
    // Kept as pointers so that each projectile can be recognised whichever slot it is in.
    IProjectile* first = Magazine().Loaded()[0].Get();
    IProjectile* second = Magazine().Loaded()[1].Get();
    auto* switcher = Shooter().GetComponentInChildren<BubbleShooterSwitcher>();
    ASSERT_NE(switcher, nullptr);
    const glm::vec2 pad(switcher->transform().position());

    TapAt(pad);
    EXPECT_EQ(Magazine().TopBubble(), second);
    // The order changes with the tap itself, but the projectile is given two seconds to reach the
    // magazine's position.
    StepSeconds(2.0f);
    EXPECT_NEAR(glm::distance(glm::vec2(dynamic_cast<engine::Component*>(second)->transform().position()),
                              glm::vec2(Magazine().transform().position())),
                0.0f, 0.01f);
    TapAt(pad);
    EXPECT_EQ(Magazine().TopBubble(), first);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Magazine().Count(), 2u);
}

// Built on the base fixture because the derived one starts level 2 in its set-up, and this test
// picks its own levels.
TEST_F(ShootingFixture, OneLoadedProjectileHidesTheSwapControl) {
    StartLevel(0);  // level 1 plays with the tutorial tuning: one loaded projectile
    ASSERT_EQ(Manager().Config().BubbleQueueSize(), 1u);
    // Passing true includes inactive objects, which is needed to find the control while it is
    // hidden.
    auto* switcher = Shooter().GetComponentInChildren<BubbleShooterSwitcher>(true);
    ASSERT_NE(switcher, nullptr);
    EXPECT_FALSE(switcher->gameObject().activeInHierarchy());

    StartLevel(1);
    // Looked up again, since the earlier pointer came from the previous level's shooter.
    switcher = Shooter().GetComponentInChildren<BubbleShooterSwitcher>(true);
    EXPECT_TRUE(switcher->gameObject().activeInHierarchy());
}

}  // namespace

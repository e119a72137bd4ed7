// With the settings panel open the game is paused, and the board behind it takes no input: a drag
// there aims nothing, its release fires nothing (neither now nor at Resume), and a tap on the swap
// control swaps nothing. The dim over the field takes those presses.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "presentation/SettingsPanel.h"
#include "shooter/BubbleShooterProjectionLine.h"
#include "shooter/BubbleShooterSwitcher.h"
#include "shooter/TimeManager.h"
#include "support/ShootingFixture.h"

namespace {

using testing_support::ShootingFixture;

class PausedBoardTest : public ShootingFixture {
protected:
    PausedBoardTest() {
        _connections += BubbleShooter::OnProjectileShot.Subscribe([this] { ++shots; });
    }

    int shots = 0;
    engine::Connections _connections;
};

TEST_F(PausedBoardTest, APressDragAndReleaseOnThePausedBoardChangesNothingThenOrAtResume) {
    StartLevel(1);  // level 2: two shots, two loaded, the swap control shown
    WaitSettled();
    engine::SceneObject* place = engine.Find("SettingsButton");
    Tap(place ? place->GetComponentInChildren<engine::Button>() : nullptr);
    SettingsPanel* panel = engine.FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(TimeManager::Paused());

    const uint32_t count = Magazine().Count();
    ASSERT_EQ(Magazine().Loaded().size(), 2u);
    IProjectile* front = Magazine().TopBubble();
    const auto* line = Shooter().GetComponent<BubbleShooterProjectionLine>()->Line();
    ASSERT_NE(line, nullptr);

    // Pressed above the shooter and dragged onto the source, clear of the panel's card.
    PressAt(Above(3.0f) + glm::vec2(-6.0f, 0.0f));
    Step();
    MoveTo(SOURCE + glm::vec2(-3.0f, 0.0f));
    Step(3);
    EXPECT_NE(Shooter().State(), BubbleShooter::ShooterState::Aiming);
    EXPECT_EQ(line->positionCount(), 0) << "no aim line over the paused board";
    ReleaseAt(SOURCE + glm::vec2(-3.0f, 0.0f));
    Step();
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Magazine().Count(), count);

    // The swap control behind the dim does not swap.
    auto* switcher = Shooter().GetComponentInChildren<BubbleShooterSwitcher>();
    ASSERT_NE(switcher, nullptr);
    TapAt(glm::vec2(switcher->transform().position()));
    EXPECT_EQ(Magazine().TopBubble(), front);

    Tap(ButtonNamed(*panel, "Resume"));
    ASSERT_FALSE(TimeManager::Paused());
    StepSeconds(0.5f);
    EXPECT_FALSE(Shooter().SomethingIsBeingShot()) << "nothing flies at Resume";
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Magazine().Count(), count);
    EXPECT_EQ(Magazine().TopBubble(), front);

    // Playing again, the same tap fires.
    ShootAt(SOURCE);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Magazine().Count(), count - 1);
}

TEST_F(PausedBoardTest, TheShooterTakesNoInputWhileTimeStandsStillEvenWithNoPanelOver) {
    StartLevel(1);
    WaitSettled();
    const uint32_t count = Magazine().Count();
    TimeManager::SetTimeScale(0.0f);
    PressAt(Above(3.0f));
    Step();
    MoveTo(SOURCE);
    Step(2);
    EXPECT_NE(Shooter().State(), BubbleShooter::ShooterState::Aiming);
    ReleaseAt(SOURCE);
    Step();
    TimeManager::SetTimeScale(1.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Magazine().Count(), count);
    EXPECT_FALSE(Shooter().SomethingIsBeingShot());
}

}  // namespace

// What a cleared phase leaves behind (its burst star and the decals of its bubbles) goes as the
// next phase slides in, on the real "Level" scene of the shooting set (one formation a phase).
#include <gtest/gtest.h>

#include <vector>

#include "bubbles/BubbleFormationStar.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "presentation/BubbleSplatter.h"
#include "presentation/PhaseSlideSweeper.h"
#include "support/Pictures.h"
#include "support/ShootingFixture.h"

namespace {

class PhaseSlideSweeperTest : public testing_support::ShootingFixture {
protected:
    size_t Decals() { return engine.FindObjectsOfType<BubbleSplatter>().size(); }
    std::vector<BubbleFormationStar*> Stars(bool spent) {
        std::vector<BubbleFormationStar*> found;
        for (BubbleFormationStar* star : engine.FindObjectsOfType<BubbleFormationStar>())
            if (star->Spent() == spent) found.push_back(star);
        return found;
    }
};

TEST_F(PhaseSlideSweeperTest, TheSpentStarAndTheDecalsGoAsTheNextPhaseSlidesInAndTheNextStarStays) {
    StartLevel(3);  // level 4: three phases
    StepSeconds(3.2f);
    WaitSettled();
    const size_t liveStars = Stars(false).size();
    int slides = 0;
    engine::Connection counting = GameManager::OnPhaseStarted.Subscribe([&] { ++slides; });

    ShootAt(SOURCE);
    ASSERT_EQ(Stars(true).size(), 1u) << "the cleared phase's star, burst and loose";
    ASSERT_GT(Decals(), 0u) << "its bubbles left their decals";
    EXPECT_EQ(Stars(false).size(), liveStars - 1);
    ASSERT_TRUE(StepUntil([&] { return slides == 1; }, 120));

    // They fade out over the first part of the slide, and are gone well before it ends.
    StepSeconds(PhaseSlideSweeper::SweepSeconds + 2 * DT);
    testing_support::KeepPicture(engine, DT, "phase-sliding-in");
    EXPECT_EQ(Decals(), 0u);
    EXPECT_TRUE(Stars(true).empty());
    EXPECT_EQ(Stars(false).size(), liveStars - 1) << "the stars still to be won stay";
}

}  // namespace

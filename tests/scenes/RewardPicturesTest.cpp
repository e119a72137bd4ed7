// The end screens of the shipped game after real play, as a player sees them: a win with every
// star and one with a single star, and a loss part of the way up a level. Each is written to
// pictures/ beside the test, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/FailScreen.h"
#include "game/GameManager.h"
#include "game/WinScreen.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/Pictures.h"
#include "support/PlayingFixture.h"

namespace {

using namespace testing_support;

class RewardPicturesTest : public PlayingFixture {
protected:
    /// Shots that reach no source, until `left` remain.
    void SpendUntil(uint32_t left) {
        while (Manager().State() == GameState::Playing && Magazine().Count() > left) {
            const auto aim = ChooseAim(false);
            ASSERT_TRUE(aim);
            DragAndRelease(*aim);
        }
    }
    /// Waits for the win screen and its count, then keeps it as a picture and checks that the
    /// stars earned are drawn in gold and the others dark.
    void PictureOfTheWin(const std::string& name, uint32_t stars) {
        ASSERT_EQ(Manager().State(), GameState::Won);
        ASSERT_EQ(Manager().LastWin()->stars, stars);
        StepSeconds(Manager().Config().DelayBetweenPhases() + WinScreen::CountDelay + WinScreen::CountLongest);
        auto* screen = engine.FindObjectOfType<WinScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->Counted());
        KeepPicture(engine, DT, name);
        auto& graphics = engine.Service<engine::Graphics>();
        graphics.SetDrawingEnabled(true);
        engine.Frame(DT);
        std::vector<bool> gold;
        for (auto* image : screen->GetComponentsInChildren<engine::Image>()) {
            if (image->gameObject().name != "Star") continue;
            const auto& rect = *image->GetComponent<engine::RectTransform>();
            const glm::vec2 at(rect.localToScreen() * glm::vec4(rect.rect().center(), 0.0f, 1.0f));
            const engine::Color seen = graphics.ReadPixel(int(at.x), int(at.y));
            gold.push_back(seen.r > 0.8f && seen.g > 0.5f && seen.b < 0.5f);
        }
        graphics.SetDrawingEnabled(false);
        std::vector<bool> expected(3, false);
        std::fill_n(expected.begin(), stars, true);
        EXPECT_EQ(gold, expected);
    }
};

TEST_F(RewardPicturesTest, AWinWithShotsToSpareEarnsEveryStar) {
    StartLevel(0);
    WaitSettled();
    PlayToTheEnd();
    PictureOfTheWin("screen-win-3-stars", 3);
}

TEST_F(RewardPicturesTest, AWinWithOneShotLeftEarnsOneStar) {
    StartLevel(0);
    WaitSettled();
    SpendUntil(2);
    PlayToTheEnd();
    ASSERT_EQ(Magazine().Count(), 1u);
    PictureOfTheWin("screen-win-1-star", 1);
}

TEST_F(RewardPicturesTest, ALossAfterTheFirstOfTwoPhasesSaysSo) {
    StartLevel(1);
    WaitSettled();
    while (Manager().State() == GameState::Playing && Manager().PhasesCleared() == 0 && Magazine().Count() > 0) {
        const auto aim = ChooseAim();
        ASSERT_TRUE(aim);
        DragAndRelease(*aim);
    }
    ASSERT_EQ(Manager().PhasesCleared(), 1u);
    ASSERT_EQ(Manager().PhaseCount(), 2u);
    StepSeconds(Manager().Config().DelayBetweenPhases() + GameManager::PhaseSlideSeconds + 0.5f);
    MissEveryShot();
    ASSERT_EQ(Manager().State(), GameState::Failed);
    StepSeconds(GameManager::FailScreenDelay + 0.1f);
    auto* screen = engine.FindObjectOfType<FailScreen>();
    ASSERT_NE(screen, nullptr) << "the gems earned bought the offer instead";
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1 of 2 phases cleared"), texts.end());
    KeepPicture(engine, DT, "screen-fail-phases");
}

}  // namespace

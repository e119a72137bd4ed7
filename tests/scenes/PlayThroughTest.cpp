/*
 * Plays the first level by simulated touch to each way it can end: won, out of shots with too few
 * gems, and out of shots with enough to buy more. Each test starts the level and waits for the
 * board to settle before firing, then reads the outcome from the manager's state, the magazine and
 * the stored GameData. The buttons on the screens that follow are tapped as well, and the tests
 * check which level, state and shot count result. Firing, aiming and missing come from the shared
 * playing fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "game/FailScreen.h"
#include "game/WinScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/PlayingFixture.h"

namespace {

using namespace testing_support;

class PlayThroughTest : public PlayingFixture {};

TEST_F(PlayThroughTest, TheFirstLevelIsWonByTouchAndItsWinScreenStartsTheSecond) {
    StartLevel(0);
    ASSERT_EQ(Manager().Level().LevelAsInt, 1);
    WaitSettled();
    const uint32_t shots = Magazine().Count();
    int fired = 0;
    // A win can come with shots to spare, so the loop also stops as soon as the state leaves
    // Playing.
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim();
        ASSERT_TRUE(aim) << "no aim reaches anything from the loaded projectile";
        DragAndRelease(*aim);
        // Each drag must spend exactly one shot: from 10 shots, the first leaves 9 and the second
        // 8.
        ASSERT_EQ(Magazine().Count(), shots - static_cast<uint32_t>(++fired));
    }
    ASSERT_EQ(Manager().State(), GameState::Won) << "after " << fired << " shots";
    EXPECT_EQ(GameData::LevelsFinished(), 1);
    const ConfigData& tutorial = *content.tutorialConfig;
    // The operands are widened before multiplying, so the products are computed in 64 bits.
    const int64_t worth =
        int64_t{collected} * tutorial.CurrencyPerBubble() + int64_t{sources} * tutorial.CurrencyPerSource();
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), worth);
    // The shots left are paid for at the win, on top of what the board paid.
    const int64_t bonus = int64_t{Magazine().Count()} * tutorial.CurrencyPerShotLeft();
    // The level's own earnings exclude the bonus, while the stored total holds both. The equality
    // also relies on the total starting at zero.
    EXPECT_EQ(GameData::TotalPlayerCurrency(), worth + bonus);

    // The win screen is due after the phase delay; the extra 0.2 seconds is margin.
    StepSeconds(tutorial.DelayBetweenPhases() + 0.2f);
    const auto screens = engine.FindObjectsOfType<WinScreen>();
    ASSERT_EQ(screens.size(), 1u);
    const auto texts = TextsOf(*screens[0]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(worth) + " Gems Earned"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(Magazine().Count()) + " Bubbles Left"), texts.end());

    // Its button, tapped where it is drawn.
    Tap(ButtonNamed(*screens[0], "Next"));
    EXPECT_EQ(Manager().Level().LevelAsInt, 2);
    EXPECT_EQ(Manager().State(), GameState::Playing);
}

TEST_F(PlayThroughTest, OutOfShotsWithoutTheGemsTheFailScreenReplaysTheLevel) {
    StartLevel(0);
    WaitSettled();
    MissEveryShot();
    ASSERT_EQ(Manager().State(), GameState::Failed);
    // With the price in hand the player would get the offer instead of the fail screen, so the
    // case is only valid below it.
    ASSERT_LT(GameData::TotalPlayerCurrency(), static_cast<int32_t>(Manager().Config().BuyExtraBubblesPrice()))
        << "the misses earned too much for this case";
    EXPECT_EQ(engine.FindObjectsOfType<BuyExtraBubbles>().size(), 0u);
    // The delay is bracketed: nothing two steps before it ends, and the screen present two steps
    // after.
    StepSeconds(GameManager::FailScreenDelay - 2 * DT);
    EXPECT_EQ(engine.FindObjectsOfType<FailScreen>().size(), 0u);
    StepSeconds(4 * DT);
    engine::Button* again = ButtonOf<FailScreen>("TryAgain");
    Tap(again);
    EXPECT_EQ(Manager().Level().LevelAsInt, 1);
    EXPECT_EQ(Manager().State(), GameState::Playing);
    EXPECT_EQ(Magazine().Count(), 10u);
}

TEST_F(PlayThroughTest, OutOfShotsWithTheGemsTheOfferBuysMoreShotsAndDecliningReplays) {
    const int32_t price = static_cast<int32_t>(content.tutorialConfig->BuyExtraBubblesPrice());
    for (const bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "buy" : "decline");
        StartLevel(0);
        // Exactly the price is the smallest balance that should bring up the offer.
        GameData::SetTotalPlayerCurrency(price);
        WaitSettled();
        MissEveryShot();
        ASSERT_EQ(Manager().State(), GameState::Failed);
        // Read again after the misses, since they may have earned gems on top of the price.
        const int32_t gems = GameData::TotalPlayerCurrency();
        engine::Button* button = ButtonOf<BuyExtraBubbles>(buy ? "Buy" : "Restart");
        ASSERT_NE(button, nullptr) << "the offer is made at once";
        Tap(button);
        if (buy) {
            EXPECT_EQ(GameData::TotalPlayerCurrency(), gems - price);
            // The magazine was empty, so its count is just the amount bought.
            EXPECT_EQ(Magazine().Count(), content.tutorialConfig->BuyExtraBubblesAmount());
            EXPECT_EQ(Manager().State(), GameState::Playing);
            EXPECT_EQ(engine.FindObjectsOfType<BuyExtraBubbles>().size(), 0u);
            // Play goes on: the next shot can win.
            const auto aim = ChooseAim();
            ASSERT_TRUE(aim);
            DragAndRelease(*aim);
            EXPECT_EQ(Magazine().Count(), content.tutorialConfig->BuyExtraBubblesAmount() - 1);
        } else {
            // Declining costs nothing, and the replay starts with the full 10 shots.
            EXPECT_EQ(GameData::TotalPlayerCurrency(), gems);
            EXPECT_EQ(Manager().Level().LevelAsInt, 1);
            EXPECT_EQ(Manager().State(), GameState::Playing);
            EXPECT_EQ(Magazine().Count(), 10u);
        }
    }
}

}  // namespace

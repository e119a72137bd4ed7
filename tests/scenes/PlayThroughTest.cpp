#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/SourceBubble.h"
#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "game/FailScreen.h"
#include "game/WinScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shooter/BubbleShooterProjectionLine.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// The shipped game, played through its touch input as a player would: for every shot the aim is
/// chosen by asking the live scene where the loaded projectile would go.
class PlayThroughTest : public ShootingFixture {
protected:
    PlayThroughTest() : ShootingFixture(ShippedAssets()) {
        _connections += BubbleFormation::OnBubbleCollected.Subscribe([this] { ++collected; });
        _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { ++sources; });
    }

    /// The aim for the loaded projectile: a straight path or a rebound onto a source if there is
    /// one, else onto a bubble of its own colour, else anything it sticks to; the world point to
    /// drag to is along that direction.
    std::optional<glm::vec2> ChooseAim(bool toWin = true) const {
        auto* line = Shooter().GetComponent<BubbleShooterProjectionLine>();
        IProjectile* projectile = Magazine().TopBubble();
        if (!line || !projectile) return std::nullopt;
        const glm::vec2 origin(dynamic_cast<engine::Component&>(*projectile).transform().position());
        const Bubble* loaded = dynamic_cast<engine::Component&>(*projectile).gameObject().GetComponent<Bubble>();
        int bestScore = -1;
        glm::vec2 best{0.0f};
        for (float degrees = 15.0f; degrees <= 165.0f; degrees += 0.25f) {
            const float radians = glm::radians(degrees);
            const glm::vec2 direction(std::cos(radians), std::sin(radians));
            const auto projection = BubbleShooterProjectionLine::GetProjection(origin, direction, projectile,
                                                                               line->MaxBounces(), line->LayerMask());
            auto* target = dynamic_cast<engine::Component*>(projection.target);
            if (!target) continue;
            int score = 1;
            if (target->gameObject().GetComponent<SourceBubble>()) {
                score = toWin ? 3 : -1;
            } else if (auto* bubble = target->gameObject().GetComponent<Bubble>()) {
                if (loaded && bubble->Data() == loaded->Data()) score = toWin ? 2 : 0;
            }
            if (score < 0) continue;
            // Ties go to the straightest shot.
            if (score > bestScore || (score == bestScore && std::abs(degrees - 90.0f) < std::abs(Angle(best) - 90.0f))) {
                bestScore = score;
                best = direction;
            }
        }
        if (bestScore < 0) return std::nullopt;
        return origin + best * 6.0f;
    }
    static float Angle(glm::vec2 direction) { return glm::degrees(std::atan2(direction.y, direction.x)); }

    /// Drags from above the shooter to `aim` and lifts there, then waits for the shot to land
    /// and its chain reaction to run its course.
    void DragAndRelease(glm::vec2 aim) {
        PressAt(Above(3.0f));
        Step();
        MoveTo(aim);
        Step();
        ReleaseAt(aim);
        Step();
        ASSERT_TRUE(WaitLanded());
        // Until the chain reaction has run its course, or the level has ended.
        StepUntil([&] { return Manager().State() != GameState::Playing; }, static_cast<int>(1.5f / DT));
    }
    /// Spends every shot of the level without ever reaching its source.
    void MissEveryShot() {
        while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
            const auto aim = ChooseAim(false);
            ASSERT_TRUE(aim);
            DragAndRelease(*aim);
        }
    }
    template <class Screen>
    engine::Button* ButtonOf(const char* name) const {
        const auto screens = engine.FindObjectsOfType<Screen>();
        return screens.empty() ? nullptr : ButtonNamed(*screens.front(), name);
    }

    int collected = 0;
    int sources = 0;
    engine::Connections _connections;
};

TEST_F(PlayThroughTest, TheFirstLevelIsWonByTouchAndItsWinScreenStartsTheSecond) {
    StartLevel(0);
    ASSERT_EQ(Manager().Level().LevelAsInt, 1);
    WaitSettled();
    const uint32_t shots = Magazine().Count();
    int fired = 0;
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim();
        ASSERT_TRUE(aim) << "no aim reaches anything from the loaded projectile";
        DragAndRelease(*aim);
        ASSERT_EQ(Magazine().Count(), shots - static_cast<uint32_t>(++fired));
    }
    ASSERT_EQ(Manager().State(), GameState::Won) << "after " << fired << " shots";
    EXPECT_EQ(GameData::LevelsFinished(), 1);
    const ConfigData& tutorial = *content.tutorialConfig;
    const int64_t worth = int64_t{collected} * tutorial.CurrencyPerBubble() + int64_t{sources} * tutorial.CurrencyPerSource();
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), worth);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), worth);

    StepSeconds(tutorial.DelayBetweenPhases() + 0.2f);
    const auto screens = engine.FindObjectsOfType<WinScreen>();
    ASSERT_EQ(screens.size(), 1u);
    const auto texts = TextsOf(*screens[0]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(worth) + " Gems Earned"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(Magazine().Count()) + " Bubbles Left"),
              texts.end());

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
    ASSERT_LT(GameData::TotalPlayerCurrency(), static_cast<int32_t>(Manager().Config().BuyExtraBubblesPrice()))
        << "the misses earned too much for this case";
    EXPECT_EQ(engine.FindObjectsOfType<BuyExtraBubbles>().size(), 0u);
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
        GameData::SetTotalPlayerCurrency(price);
        WaitSettled();
        MissEveryShot();
        ASSERT_EQ(Manager().State(), GameState::Failed);
        const int32_t gems = GameData::TotalPlayerCurrency();
        engine::Button* button = ButtonOf<BuyExtraBubbles>(buy ? "Buy" : "Restart");
        ASSERT_NE(button, nullptr) << "the offer is made at once";
        Tap(button);
        if (buy) {
            EXPECT_EQ(GameData::TotalPlayerCurrency(), gems - price);
            EXPECT_EQ(Magazine().Count(), content.tutorialConfig->BuyExtraBubblesAmount());
            EXPECT_EQ(Manager().State(), GameState::Playing);
            EXPECT_EQ(engine.FindObjectsOfType<BuyExtraBubbles>().size(), 0u);
            // Play goes on: the next shot can win.
            const auto aim = ChooseAim();
            ASSERT_TRUE(aim);
            DragAndRelease(*aim);
            EXPECT_EQ(Magazine().Count(), content.tutorialConfig->BuyExtraBubblesAmount() - 1);
        } else {
            EXPECT_EQ(GameData::TotalPlayerCurrency(), gems);
            EXPECT_EQ(Manager().Level().LevelAsInt, 1);
            EXPECT_EQ(Manager().State(), GameState::Playing);
            EXPECT_EQ(Magazine().Count(), 10u);
        }
    }
}

}  // namespace

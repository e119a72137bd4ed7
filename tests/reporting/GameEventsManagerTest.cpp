// The level reports the "Level" scene sends: one start per level played, one finish per win or
// loss, with the gems earned in the level so far as the score, read back from the reports file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "platform/pipkit/AnalyticsLog.h"
#include "platform/pipkit/PrivacyManager.h"
#include "support/EventJournal.h"
#include "support/RaiseEvent.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// The shooting set, whose level 3 has a single shot, with consent to analytics given.
class GameEventsManagerTest : public ShootingFixture {
protected:
    explicit GameEventsManagerTest(const std::string& assets = FixtureAssets("shooting")) : ShootingFixture(assets) {
        engine.Service<engine::PrivacyManager>().Answer(true, true);
        _connections += BubbleFormation::OnSourceDestroyed.Subscribe(events.Noter("source"));
        _connections += BubbleFormation::OnBubbleCollected.Subscribe(events.Noter("collected"));
        // What the manager holds at the moment of each finish, beside what was reported.
        _connections += GameManager::OnGameLost.Subscribe([this] { earnedAtFinish.push_back(Earned()); });
        _connections += GameManager::OnGameWon.Subscribe([this] { earnedAtFinish.push_back(Earned()); });
    }
    float Earned() const { return static_cast<float>(Manager().CurrencyEarnedThisLevel()); }
    /// Every report written so far, in order.
    std::vector<nlohmann::json> Reports() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataFolder / engine::AnalyticsLog::FILE_NAME);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::vector<nlohmann::json> Finishes() const {
        std::vector<nlohmann::json> finishes;
        for (auto& report : Reports())
            if (report["event"] == "game_finished") finishes.push_back(report);
        return finishes;
    }
    int CountOf(const std::string& event) const {
        int count = 0;
        for (auto& report : Reports()) count += report["event"] == event;
        return count;
    }
    /// What the collected bubbles and destroyed sources noted so far are worth.
    int64_t Worth() const {
        const ConfigData& tuning = Manager().Config();
        return int64_t{events.Count("collected")} * tuning.CurrencyPerBubble() +
               int64_t{events.Count("source")} * tuning.CurrencyPerSource();
    }
    /// Plays the single shot of level 3 beside the row, which loses, and waits for the loss.
    void LoseTheShot() {
        ShootAt(ROW_END);
        ASSERT_TRUE(StepUntil([&] { return Manager().State() == GameState::Failed; }, 60));
    }
    void BuyMoreShots() {
        const auto offers = engine.FindObjectsOfType<BuyExtraBubbles>();
        ASSERT_EQ(offers.size(), 1u) << "the gems cover the offer";
        offers[0]->BuyExtraPressed();
        Step();
        ASSERT_EQ(Manager().State(), GameState::Playing);
    }

    EventJournal events{engine};
    std::vector<float> earnedAtFinish;
    engine::Connections _connections;
};

TEST_F(GameEventsManagerTest, LevelOneWonReportsItsStartThenAWinWithTheGemsEarned) {
    StartLevel(0);
    ASSERT_EQ(Reports().size(), 1u) << "the start is reported in the level's first frame";
    WaitSettled();
    ShootAt(SOURCE);
    ASSERT_EQ(Manager().State(), GameState::Won);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "game_started");
    EXPECT_EQ(reports[0]["level"], "1");
    EXPECT_TRUE(reports[0]["properties"].is_null());
    EXPECT_EQ(reports[1]["event"], "game_finished");
    EXPECT_EQ(reports[1]["complete"], true);
    ASSERT_GT(Worth(), 0);
    EXPECT_EQ(reports[1]["score"].get<double>(), static_cast<double>(Worth()));
    EXPECT_TRUE(reports[1]["score"].is_number_float());
    EXPECT_EQ(reports[1]["level"], "1");
    EXPECT_TRUE(reports[1]["properties"].is_null());
}

/// The shooting set whose offer sells a single shot.
class OneShotOfferTest : public GameEventsManagerTest {
protected:
    OneShotOfferTest() : GameEventsManagerTest(Variant().path()) {}
    static AssetVariant& Variant() {
        static AssetVariant made(FixtureAssets("shooting"), "config/Config.json", {{"buyExtraBubblesAmount", 1}});
        return made;
    }
};

TEST_F(OneShotOfferTest, ALossContinuedAndLostAgainReportsOneStartAndTwoLosses) {
    StartLevel(2);  // level 3: one shot
    GameData::SetTotalPlayerCurrency(1000);
    WaitSettled();
    LoseTheShot();
    BuyMoreShots();
    ASSERT_EQ(Magazine().Count(), 1u);
    LoseTheShot();
    StepSeconds(1.0f);
    EXPECT_EQ(CountOf("game_started"), 1);
    const auto finishes = Finishes();
    ASSERT_EQ(finishes.size(), 2u);
    ASSERT_EQ(earnedAtFinish.size(), 2u);
    for (size_t i = 0; i < finishes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(finishes[i]["complete"], false);
        EXPECT_EQ(finishes[i]["level"], "3");
        EXPECT_EQ(finishes[i]["score"].get<double>(), earnedAtFinish[i]);
    }
}

TEST_F(GameEventsManagerTest, AWinAfterAContinuationScoresTheGemsOfTheWholeLevel) {
    StartLevel(2);
    GameData::SetTotalPlayerCurrency(150);
    WaitSettled();
    LoseTheShot();
    // The board still pays while the offer is open: gems earned before the continuation.
    testing_support::Raise(BubbleFormation::OnBubbleCollected);
    testing_support::Raise(BubbleFormation::OnBubbleCollected);
    const float before = Earned();
    ASSERT_GT(before, 0.0f);
    BuyMoreShots();
    events.clear();
    ShootAt(SOURCE);
    ASSERT_EQ(Manager().State(), GameState::Won);
    const auto finishes = Finishes();
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[0]["complete"], false);
    EXPECT_EQ(finishes[1]["complete"], true);
    EXPECT_EQ(finishes[1]["score"].get<double>(), before + static_cast<float>(Worth()));
    EXPECT_EQ(CountOf("game_started"), 1);
}

/// The shooting set paying nothing for bubbles or sources.
class UnpaidGameEventsTest : public GameEventsManagerTest {
protected:
    UnpaidGameEventsTest() : GameEventsManagerTest(Variant().path()) {}
    static AssetVariant& Variant() {
        static AssetVariant made(FixtureAssets("shooting"), "config/Config.json",
                                 {{"currencyPerBubble", 0}, {"currencyPerSource", 0}});
        return made;
    }
};

TEST_F(UnpaidGameEventsTest, AWinWithNoGemsEarnedScoresZero) {
    StartLevel(1);  // level 2, on the ordinary tuning
    WaitSettled();
    ShootAt(SOURCE);
    ASSERT_EQ(Manager().State(), GameState::Won);
    const auto finishes = Finishes();
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["complete"], true);
    EXPECT_EQ(finishes[0]["score"].get<double>(), 0.0);
    EXPECT_EQ(finishes[0]["level"], "2");
}

}  // namespace

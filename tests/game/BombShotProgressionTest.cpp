// A bomb that takes a phase's last source settles the phase exactly as a bubble hitting it does:
// credited, cleared, and the level won when it was the last phase, whatever shots are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "game/FailScreen.h"
#include "game/WinScreen.h"
#include "levels/LevelPhase.h"
#include "support/EventJournal.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// The shooting set with a bomb loaded for every shot from level 2 on, an offer of one shot, and
/// level 2: one shot, three phases; level 3: one shot, one phase; level 4: ten shots, three phases.
class BombShotProgressionTest : public ShootingFixture {
protected:
    BombShotProgressionTest() : ShootingFixture(Variant().path()) {
        _connections += GameManager::OnGameWon.Subscribe(events.Noter("won"));
        _connections += GameManager::OnGameLost.Subscribe(events.Noter("lost"));
        _connections += GameManager::OnPhaseWon.Subscribe(events.Noter("phase won"));
        _connections += GameManager::OnPhaseStarted.Subscribe(events.Noter("phase started"));
        _connections += BubbleFormation::OnSourceDestroyed.Subscribe(events.Noter("source"));
        _connections += BubbleFormation::OnBubbleCollected.Subscribe(events.Noter("collected"));
        _connections += BubbleBomb::OnExploded.Subscribe(events.Noter("exploded"));
    }
    static AssetVariant& Variant() {
        static AssetVariant bombs(FixtureAssets("shooting"), "config/Config.json",
                                  {{"bombChance", 1}, {"buyExtraBubblesAmount", 1}});
        static AssetVariant made(bombs.path(), "levels/Levels.json",
                                 {{"initialLevels",
                                   {{{"bubblesCount", 10}, {"phasesPrefabs", {"target"}}},
                                    {{"bubblesCount", 1}, {"phasesPrefabs", {"target", "target", "target"}}},
                                    {{"bubblesCount", 1}, {"phasesPrefabs", {"target"}}},
                                    {{"bubblesCount", 10}, {"phasesPrefabs", {"target", "target", "target"}}}}}});
        return made;
    }
    /// Plays into level `levelsFinished + 1` until its formations have turned in, the camera's glide
    /// down the stack included.
    void Begin(int32_t levelsFinished, int32_t gems) {
        StartLevel(levelsFinished);
        GameData::SetTotalPlayerCurrency(gems);
        StepSeconds(3.2f);
        WaitSettled();
        events.clear();  // the level's own start
    }
    bool BombLoaded() const { return dynamic_cast<BubbleBomb*>(Magazine().TopBubble()) != nullptr; }
    /// The events of one frame but the collected bubbles.
    std::vector<std::string> EventsAt(int frame) const {
        auto names = events.Names(frame);
        names.erase(std::remove(names.begin(), names.end(), "collected"), names.end());
        return names;
    }
    int64_t Worth() const {
        const ConfigData& tuning = Manager().Config();
        return int64_t{events.Count("collected")} * tuning.CurrencyPerBubble() +
               int64_t{events.Count("source")} * tuning.CurrencyPerSource();
    }
    template <class T>
    size_t Spawned() const {
        return engine.FindObjectsOfType<T>().size();
    }

    EventJournal events{engine};
    engine::Connections _connections;
};

struct LastSourceCase {
    const char* name;
    int32_t gems;    ///< held when the level starts; the offer costs 150
    bool buysFirst;  ///< the first bomb misses, the offer is bought, and its one shot is the last
};
void PrintTo(const LastSourceCase& c, std::ostream* os) { *os << c.name; }

class BombIntoTheLastSourceTest : public BombShotProgressionTest,
                                  public ::testing::WithParamInterface<LastSourceCase> {};

TEST_P(BombIntoTheLastSourceTest, TheLastShotWinsTheLevelWithNoLossNoOfferAndNoFailScreen) {
    const LastSourceCase c = GetParam();
    Begin(2, c.gems);  // level 3: one shot, one phase
    if (c.buysFirst) {
        ASSERT_TRUE(BombLoaded());
        ShootAt(ROW_END);  // blasts part of the row, leaves the source
        ASSERT_EQ(events.Count("lost"), 1);
        ASSERT_EQ(Spawned<BuyExtraBubbles>(), 1u);
        engine.FindObjectsOfType<BuyExtraBubbles>().front()->BuyExtraPressed();
        Step();
        ASSERT_EQ(Manager().State(), GameState::Playing);
        ASSERT_EQ(Magazine().Count(), 1u);
        events.clear();
    }
    const int64_t before = GameData::TotalPlayerCurrency();
    ASSERT_TRUE(BombLoaded());
    ShootAt(SOURCE);
    EXPECT_EQ(Magazine().Count(), 0u);

    const int won = events.FirstFrameOf("won");
    ASSERT_GE(won, 0) << "a bomb into the last source wins as a bubble does";
    EXPECT_EQ(events.FirstFrameOf("exploded"), won) << "the source goes at the end of the bomb's frame";
    EXPECT_EQ(EventsAt(won), (std::vector<std::string>{"exploded", "source", "won", "phase won"}));
    EXPECT_EQ(Manager().State(), GameState::Won);
    EXPECT_EQ(GameData::LevelsFinished(), 3) << "the win is stored";
    EXPECT_EQ(GameData::TotalPlayerCurrency() - before, Worth()) << "the source and its bubbles are paid";

    StepSeconds(1.0f);
    EXPECT_EQ(events.Count("lost"), 0);
    EXPECT_EQ(Spawned<BuyExtraBubbles>(), 0u);
    EXPECT_EQ(Spawned<FailScreen>(), 0u);
    EXPECT_EQ(Spawned<WinScreen>(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shots, BombIntoTheLastSourceTest,
                         ::testing::Values(LastSourceCase{"TooFewGemsForTheOffer", 0, false},
                                           LastSourceCase{"GemsForTheOffer", 150, false},
                                           LastSourceCase{"TheBoughtShot", 150, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EarlierPhaseCase {
    const char* name;
    int32_t levelsFinished;
    bool lastShot;
};
void PrintTo(const EarlierPhaseCase& c, std::ostream* os) { *os << c.name; }

class BombIntoAnEarlierPhasesSourceTest : public BombShotProgressionTest,
                                          public ::testing::WithParamInterface<EarlierPhaseCase> {};

TEST_P(BombIntoAnEarlierPhasesSourceTest, ThePhaseIsPaidClearedAndTheNextSlidesIn) {
    const EarlierPhaseCase c = GetParam();
    Begin(c.levelsFinished, 0);
    const engine::Ref<LevelPhase> first = Manager().CurrentPhase();
    ASSERT_TRUE(BombLoaded());
    ShootAt(SOURCE);

    const int cleared = events.FirstFrameOf("phase won");
    ASSERT_GE(cleared, 0) << "the phase the bomb cleared is won";
    EXPECT_EQ(events.FirstFrameOf("exploded"), cleared);
    // With the last shot the level is lost after the phase is cleared, as with a bubble.
    EXPECT_EQ(EventsAt(cleared), c.lastShot ? (std::vector<std::string>{"exploded", "source", "phase won", "lost"})
                                            : (std::vector<std::string>{"exploded", "source", "phase won"}));
    EXPECT_EQ(GameData::TotalPlayerCurrency(), Worth());
    EXPECT_EQ(Worth(), int64_t{events.Count("collected")} * Manager().Config().CurrencyPerBubble() +
                           Manager().Config().CurrencyPerSource());
    EXPECT_FALSE(first) << "the cleared phase goes";
    LevelPhase* next = Manager().CurrentPhase();
    ASSERT_NE(next, nullptr);
    StepSeconds(Manager().Config().DelayBetweenPhases() + GameManager::PhaseSlideSeconds + 0.1f);
    EXPECT_EQ(events.Count("phase started"), 1);
    EXPECT_NEAR(next->transform().position().y, 0.0f, 1e-4f) << "the next phase slid down into play";
    EXPECT_EQ(events.Count("won"), 0);
    EXPECT_EQ(Manager().State(), c.lastShot ? GameState::Failed : GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, BombIntoAnEarlierPhasesSourceTest,
    ::testing::Values(EarlierPhaseCase{"ShotsLeft", 3, false}, EarlierPhaseCase{"TheLastShot", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

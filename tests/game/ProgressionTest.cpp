/*
 * Plays whole levels through the shooting fixture and checks what the game manager makes of them:
 * gems paid, phases advanced, levels won, lost, bought back or replayed. The fixture notes the
 * class-wide events in a journal by frame; a test starts a level, lets it settle, shoots, then
 * reads the order and frame of what was raised. Delayed screens and slides are timed from those
 * frames, not from when the shot helper returns. Gems and the finished-level count live in
 * GameData, so tests that depend on a balance set it after starting the level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "game/FailScreen.h"
#include "game/WinScreen.h"
#include "levels/LevelPhase.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "support/EventJournal.h"
#include "support/RaiseEvent.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// Gems, phase progress, win and loss, played on the shooting set: every phase has one formation
/// whose source a shot straight up hits.
class ProgressionTest : public ShootingFixture {
protected:
    // The asset path is a parameter so that a derived fixture can play other levels with the same
    // journal and subscriptions.
    explicit ProgressionTest(const std::string& assets = FixtureAssets("shooting")) : ShootingFixture(assets) {
        _connections += GameManager::OnGameWon.Subscribe(events.Noter("won"));
        _connections += GameManager::OnGameLost.Subscribe(events.Noter("lost"));
        _connections += GameManager::OnPhaseWon.Subscribe(events.Noter("phase won"));
        _connections += GameManager::OnPhaseStarted.Subscribe(events.Noter("phase started"));
        _connections += BubbleFormation::OnSourceDestroyed.Subscribe(events.Noter("source"));
        _connections += BubbleFormation::OnBubbleCollected.Subscribe(events.Noter("collected"));
    }
    /// The events of one frame but the collected bubbles.
    std::vector<std::string> EventsAt(int frame) const {
        // Collected bubbles are dropped because a shot may raise many of them; std::remove keeps
        // the rest in the order they were raised, which the tests compare.
        auto names = events.Names(frame);
        names.erase(std::remove(names.begin(), names.end(), "collected"), names.end());
        return names;
    }
    template <class T>
    size_t Spawned() const {
        return engine.FindObjectsOfType<T>().size();
    }
    // Rounds up to whole frames. The small subtraction absorbs float error: a quotient of 32.00005
    // stays 32 frames instead of becoming 33, while 32.5 still gives 33.
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / DT - 1e-4f)); }
    /// What the collected bubbles and destroyed sources so far are worth under the tuning in force.
    int64_t Worth() const {
        // Counts what the journal holds, so it covers the time since the last clear. Three bubbles
        // at 1 gem and one source at 10 make 13.
        const ConfigData& tuning = Manager().Config();
        return int64_t{events.Count("collected")} * tuning.CurrencyPerBubble() +
               int64_t{events.Count("source")} * tuning.CurrencyPerSource();
    }

    // Declared before the connections, and so destroyed after them: the handlers note into this
    // journal.
    EventJournal events{engine};
    engine::Connections _connections;
};

TEST_F(ProgressionTest, ClearingTheLastPhaseWinsStoresTheProgressAndShowsTheWinScreenLater) {
    StartLevel(1);  // level 2: one phase, the ordinary tuning
    GameData::SetTotalPlayerCurrency(40);
    WaitSettled();
    ShootAt(SOURCE);
    // The timing below is counted from this frame, so the test stops here if no win was noted.
    const int won = events.FirstFrameOf("won");
    ASSERT_GE(won, 0);
    // All three fall in one frame, and the win is announced before the phase's own event.
    EXPECT_EQ(EventsAt(won), (std::vector<std::string>{"source", "won", "phase won"}));
    EXPECT_EQ(events.Count("collected"), 3);
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), Worth());
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), 13u);
    // The shots left are paid for at the win, on top of what the board paid.
    const int32_t bonus = static_cast<int32_t>(Magazine().Count() * Manager().Config().CurrencyPerShotLeft());
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 40 + 13 + bonus);
    // StartLevel takes the number of levels already finished: 1 plays level 2, and winning it
    // stores 2.
    EXPECT_EQ(GameData::LevelsFinished(), 2);
    EXPECT_EQ(Manager().State(), GameState::Won);
    EXPECT_EQ(Shooter().State(), BubbleShooter::ShooterState::Locked);
    EXPECT_EQ(Manager().CurrentPhase(), nullptr);
    EXPECT_EQ(Manager().GetRandomBubbleData(), content.bubbleSet->Bubbles().front())
        << "with every phase cleared the draw falls back to the set's first colour";
    EXPECT_EQ(events.Count("lost"), 0);

    // The win screen after the tuning's delay, counted in game time from the win.
    const int due = won + FramesFor(Manager().Config().DelayBetweenPhases());
    Step(due - Frame() - 1);
    EXPECT_EQ(Spawned<WinScreen>(), 0u);
    Step(2);
    EXPECT_EQ(Spawned<WinScreen>(), 1u);

    // The key that reloads the level now starts the next one.
    engine.Service<engine::InputSystem>().PressKey(engine::KeyCode::BackQuote);
    Step(2);
    EXPECT_EQ(Manager().Level().LevelAsInt, 3);
    EXPECT_EQ(events.Count("source"), 1) << "nothing is announced after the win";
}

TEST_F(ProgressionTest, ClearingAPhaseSlidesTheRestDownAfterTheDelayAndStartsTheNext) {
    StartLevel(3);      // level 4: three phases
    StepSeconds(3.2f);  // the camera's glide down the stack
    WaitSettled();
    // Held as a Ref because the shot destroys this phase and the test then asks whether it is
    // gone; a raw pointer could not tell.
    const engine::Ref<LevelPhase> first = Manager().CurrentPhase();
    const auto phases = engine.FindObjectsOfType<LevelPhase>();
    ASSERT_EQ(phases.size(), 3u);
    events.clear();  // the level's own start
    ShootAt(SOURCE);
    const int cleared = events.FirstFrameOf("phase won");
    ASSERT_GE(cleared, 0);
    EXPECT_EQ(events.Count("won"), 0);
    EXPECT_FALSE(first) << "the cleared phase goes with everything still in it";
    LevelPhase* next = Manager().CurrentPhase();
    ASSERT_NE(next, nullptr);
    // Phases stand 22 units apart. On the clearing frame the next one is still in its place, as
    // the slide waits for the delay.
    EXPECT_FLOAT_EQ(next->transform().position().y, 22.0f);

    // Brackets the delay: nothing has started after 0.4 s, and by 0.6 s the start is in the
    // journal, where its exact frame is checked.
    StepSeconds(0.4f);
    EXPECT_EQ(events.Count("phase started"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(events.FirstFrameOf("phase started") - cleared, FramesFor(Manager().Config().DelayBetweenPhases()));
    StepSeconds(1.3f);
    EXPECT_NEAR(next->transform().position().y, 0.0f, 1e-4f);
    // The two phases left stood at 22 and 44 and end at 0 and 22, so a highest point of 22 shows
    // that the upper one moved along with the current one.
    float highest = 0.0f;
    for (auto* phase : engine.FindObjectsOfType<LevelPhase>())
        highest = std::max(highest, phase->transform().position().y);
    EXPECT_NEAR(highest, 22.0f, 1e-4f) << "the whole stack slides one place";
    // No bonus for shots left is paid here, since the level is not yet won.
    EXPECT_EQ(GameData::TotalPlayerCurrency(), Worth());
}

// Reloading destroys formations with their sources still in them. That must not count as the
// player destroying a source, or each reload would earn gems.
TEST_F(ProgressionTest, ReloadingMidLevelPaysNothingForTheFormationsItTakesDown) {
    StartLevel(3);  // three phases, three formations
    GameData::SetTotalPlayerCurrency(7);
    StepSeconds(1.0f);
    engine.Service<engine::InputSystem>().PressKey(engine::KeyCode::BackQuote);
    Step(3);
    EXPECT_EQ(events.Count("source"), 0);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 7);
    EXPECT_EQ(Manager().Level().LevelAsInt, 4);
}

TEST_F(ProgressionTest, TheLastShotOnTheLastPhaseWins) {
    StartLevel(2);  // level 3: one shot, one phase
    WaitSettled();
    ShootAt(SOURCE);
    // The magazine is empty at the moment of the win, so clearing the board has to take precedence
    // over running out of shots.
    EXPECT_EQ(Magazine().Count(), 0u);
    EXPECT_EQ(events.Count("won"), 1);
    EXPECT_EQ(events.Count("lost"), 0);
    EXPECT_EQ(Manager().State(), GameState::Won);
}

// The balance the player holds when the shots run out, and whether it should bring up the offer.
struct LossCase {
    int32_t gems;
    bool offer;
};

class LossTest : public ProgressionTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LossTest, OutOfShotsShowsTheOfferWhenTheGemsCoverThePriceElseTheFailScreenHalfASecondLater) {
    StartLevel(2);  // level 3: one shot; the price is 150
    GameData::SetTotalPlayerCurrency(GetParam().gems);
    WaitSettled();
    ShootAt(ROW_END);  // sticks beside the row: no group, nothing collected
    // The limit makes a loss that never comes fail the test instead of stepping forever.
    ASSERT_TRUE(StepUntil([&] { return events.Count("lost") == 1; }, 60));
    const int lost = events.FirstFrameOf("lost");
    EXPECT_EQ(Manager().State(), GameState::Failed);
    EXPECT_EQ(Shooter().State(), BubbleShooter::ShooterState::Locked);
    EXPECT_EQ(GameData::LevelsFinished(), 2) << "nothing is stored on a loss";
    if (GetParam().offer) {
        const auto offers = engine.FindObjectsOfType<BuyExtraBubbles>();
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0]->transform().parent(), &Shooter().transform());
        EXPECT_EQ(glm::vec2(offers[0]->transform().position()),
                  glm::vec2(Shooter().transform().position()) + glm::vec2(0.0f, 2.1f));
        const auto texts = TextsOf(*offers[0]);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "150"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "+5"), texts.end());
        // A full second is longer than the fail screen's delay, so its absence means it was not
        // scheduled at all, not that it is late.
        StepSeconds(1.0f);
        EXPECT_EQ(Spawned<FailScreen>(), 0u);
    } else {
        EXPECT_EQ(Spawned<BuyExtraBubbles>(), 0u);
        // Stops one frame before the screen is due, counted from the loss itself, then steps
        // across that frame.
        Step(lost + FramesFor(GameManager::FailScreenDelay) - Frame() - 1);
        EXPECT_EQ(Spawned<FailScreen>(), 0u);
        Step(2);
        EXPECT_EQ(Spawned<FailScreen>(), 1u);
    }
}

// The two balances sit on either side of the price: 149 is one gem short and 150 is just enough.
// Names come from the offer flag alone, so another case with the same flag would need a different
// naming scheme, as GoogleTest requires unique names.
INSTANTIATE_TEST_SUITE_P(Gems, LossTest, ::testing::Values(LossCase{149, false}, LossCase{150, true}),
                         [](const auto& info) { return info.param.offer ? "AtThePrice" : "OneShort"; });

TEST_F(ProgressionTest, BuyingTheOfferPlaysOnAndTheBoardStillPaysWhileItIsOpen) {
    StartLevel(2);
    GameData::SetTotalPlayerCurrency(150);
    WaitSettled();
    ShootAt(ROW_END);
    ASSERT_TRUE(StepUntil([&] { return events.Count("lost") == 1; }, 60));

    // While the offer is open the board still pays, but neither advances nor loses again.
    testing_support::Raise(BubbleFormation::OnBubbleCollected);
    // Raised by hand, so the gems are paid while the real source stays on the board for the
    // winning shot at the end.
    testing_support::Raise(BubbleFormation::OnSourceDestroyed);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 150 + 1 + 10);
    EXPECT_EQ(events.Count("lost"), 1);
    EXPECT_EQ(events.Count("phase won"), 0);
    // Puts the balance back to the exact price, so that the purchase must leave 0.
    GameData::SetTotalPlayerCurrency(150);

    auto offers = engine.FindObjectsOfType<BuyExtraBubbles>();
    ASSERT_EQ(offers.size(), 1u);
    offers[0]->BuyExtraPressed();
    Step();
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
    EXPECT_EQ(Manager().State(), GameState::Playing);
    EXPECT_EQ(Shooter().State(), BubbleShooter::ShooterState::Idle);
    // The level's single shot was spent, so these are the five from the offer, two of them already
    // loaded.
    EXPECT_EQ(Magazine().Count(), 5u);
    EXPECT_EQ(Magazine().Loaded().size(), 2u);
    EXPECT_EQ(Spawned<BuyExtraBubbles>(), 0u);
    ShootAt(SOURCE);
    EXPECT_EQ(events.Count("won"), 1);
}

TEST_F(ProgressionTest, DecliningTheOfferReplaysTheSameLevel) {
    StartLevel(2);
    GameData::SetTotalPlayerCurrency(150);
    WaitSettled();
    ShootAt(ROW_END);
    ASSERT_TRUE(StepUntil([&] { return events.Count("lost") == 1; }, 60));
    // Using at() makes a missing offer throw and fail the test instead of reading past an empty
    // list.
    engine.FindObjectsOfType<BuyExtraBubbles>().at(0)->RestartPressed();
    Step(2);
    EXPECT_LT(engine::Time::timeSinceLevelLoad(), 0.1f) << "a fresh scene";
    EXPECT_EQ(Manager().State(), GameState::Playing);
    EXPECT_EQ(Magazine().Count(), 1u);
    EXPECT_EQ(Manager().Level().LevelAsInt, 3);
    // Declining costs nothing.
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 150);
}

TEST_F(ProgressionTest, TheLossWaitsForTheLastShotToLand) {
    StartLevel(1);  // two shots
    WaitSettled();
    ShootAt(ROW_END);
    // Only taps, without waiting for the landing, so the last shot is still in flight with the
    // magazine at 0.
    TapAt(ROW_END);
    ASSERT_EQ(Magazine().Count(), 0u);
    ASSERT_TRUE(Shooter().SomethingIsBeingShot());
    // An earlier shot's chain reaction ending now must not end a level the last shot may still win.
    testing_support::Raise(BubbleFormation::OnChainReactionFinished);
    EXPECT_EQ(events.Count("lost"), 0);
    ASSERT_TRUE(WaitLanded());
    ASSERT_TRUE(StepUntil([&] { return events.Count("lost") == 1; }, 60));
}

/// Level 2 here has three phases and a single shot.
class LastShotTest : public ProgressionTest {
protected:
    // Variant is static because it is called before the base class is constructed. Its local
    // object is made once and outlives each fixture that reads its path.
    LastShotTest() : ProgressionTest(Variant().path()) {}
    static AssetVariant& Variant() {
        // The first entry only fills level 1, so that StartLevel(1) reaches the second one.
        static AssetVariant made(FixtureAssets("shooting"), "levels/Levels.json",
                                 {{"initialLevels",
                                   {{{"bubblesCount", 10}, {"phasesPrefabs", {"target"}}},
                                    {{"bubblesCount", 1}, {"phasesPrefabs", {"target", "target", "target"}}}}}});
        return made;
    }
};

TEST_F(LastShotTest, ClearingAPhaseThatIsNotTheLastWithTheLastShotLosesYetStillSlides) {
    StartLevel(1);
    StepSeconds(3.2f);
    WaitSettled();
    events.clear();  // the level's own start
    ShootAt(SOURCE);
    const int cleared = events.FirstFrameOf("phase won");
    ASSERT_GE(cleared, 0);
    // The cleared phase is credited before the loss is declared, all in the same frame. The next
    // phase still starts after the usual delay.
    EXPECT_EQ(EventsAt(cleared), (std::vector<std::string>{"source", "phase won", "lost"}));
    StepSeconds(0.6f);
    EXPECT_EQ(events.FirstFrameOf("phase started") - cleared, FramesFor(Manager().Config().DelayBetweenPhases()));
}

}  // namespace

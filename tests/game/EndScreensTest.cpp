// The screens that end or interrupt a level, on the real "Level" scene played through the input:
// the win and fail screens, the extra-shots offer, and the settings button with its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "game/FailScreen.h"
#include "game/GameManager.h"
#include "game/WinScreen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "presentation/SettingsPanel.h"
#include "support/ShootingFixture.h"

namespace {

using testing_support::AssetVariant;
using testing_support::FixtureAssets;

// Levels of the tuned copy below, by the levels-finished count that plays them.
constexpr int32_t WINNING_LEVEL = 1;     // level 2: four shots, one of them clears it
// A single miss loses this level, and a single hit wins it with nothing left.
constexpr int32_t LOSING_LEVEL = 2;      // level 3: a single shot
constexpr int32_t TWO_SHOTS = 3;         // level 4: two shots, one phase
// A hit clears the first phase and still leaves one shot to lose with on the second.
constexpr int32_t TWO_PHASES = 4;        // level 5: two shots, two phases
// The only shot can miss, which ends the level with no phase cleared.
constexpr int32_t TWO_PHASES_SHORT = 5;  // level 6: one shot, two phases
constexpr int32_t WITH_THRESHOLDS = 6;   // level 7: six shots, its own star thresholds
constexpr uint32_t PRICE = 150;          // the ordinary tuning's offer
// This amount, the price and the gems per shot left are written into the tuning by EndingAssets,
// so the expected texts and sums below are worked out from the same constants.
constexpr uint32_t AMOUNT = 5;
constexpr uint32_t PER_SHOT_LEFT = 7;

/// The shooting set with the levels these cases play, and a source worth enough that clearing
/// level 2 earns 42 gems: 39 for the source and one for each bubble of its row of three.
struct EndingAssets {
    // Position n in initialLevels is the level played with n levels finished, so the order here
    // must match the constants above. The forced levels are emptied so that they cannot take the
    // place of one of these.
    explicit EndingAssets(uint32_t perSource = 39, uint32_t perBubble = 1)
        : levels(FixtureAssets("shooting"), "levels/Levels.json",
                 {{"forcedBubblesLevels", nlohmann::json::array()},
                  {"initialLevels",
                   {{{"bubblesCount", 10}, {"phasesPrefabs", {"target"}}},
                    {{"bubblesCount", 4}, {"phasesPrefabs", {"target"}}},
                    {{"bubblesCount", 1}, {"phasesPrefabs", {"target"}}},
                    {{"bubblesCount", 2}, {"phasesPrefabs", {"target"}}},
                    {{"bubblesCount", 2}, {"phasesPrefabs", {"target", "target"}}},
                    {{"bubblesCount", 1}, {"phasesPrefabs", {"target", "target"}}},
                    {{"bubblesCount", 6},
                     {"phasesPrefabs", {"target"}},
                     {"starThresholds", {{"twoStars", 2}, {"threeStars", 5}}}}}}}),
          assets(levels.path(), "config/Config.json",
                 {{"currencyPerSource", perSource},
                  {"currencyPerBubble", perBubble},
                  {"currencyPerShotLeft", PER_SHOT_LEFT},
                  {"buyExtraBubblesPrice", PRICE},
                  {"buyExtraBubblesAmount", AMOUNT}}) {}
    // Must stay declared before assets: members are built in declaration order, and assets is a
    // copy made from the path of this one, adding the tuning to the changed levels.
    AssetVariant levels;
    AssetVariant assets;
};

/// Reads the game's pointer polling every frame, as the shooter does.
class PointerPoll : public engine::Behaviour<PointerPoll> {
public:
    int framesSeen = 0;
    void Update() override {
        // The three tests are joined with ||, so a frame adds at most one however many of them
        // hold.
        framesSeen += engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0) ||
                      engine::Input::GetMouseButtonUp(0);
    }
};

// EndingAssets is a base listed ahead of ShootingFixture because bases are built in that order and
// the fixture's constructor needs the finished asset path. As a member it would be built too late.
class EndScreensTest : private EndingAssets, public testing_support::ShootingFixture {
protected:
    explicit EndScreensTest(uint32_t perSource = 39, uint32_t perBubble = 1)
        : EndingAssets(perSource, perBubble), ShootingFixture(assets.path()) {
        // Subscribed in the constructor, before a test can start a level, so the first load is
        // recorded too and one started level means a size of 1.
        _connections += GameManager::OnLevelStarted.Subscribe([this](int32_t level) { started.push_back(level); });
    }

    /// Plays the level until it is won with one shot, then waits for the win screen.
    WinScreen* Win(int32_t levelsFinished = WINNING_LEVEL) {
        // Gives null if no win screen is in the scene after the wait, so callers assert on the
        // result. The extra 0.1 s keeps the check clear of the exact moment the delay ends.
        StartLevel(levelsFinished);
        WaitSettled();
        ShootAt(SOURCE);
        StepSeconds(Manager().Config().DelayBetweenPhases() + 0.1f);
        return engine.FindObjectOfType<WinScreen>();
    }
    /// Plays the level with `gems` stored until its one shot is used up.
    void Lose(int32_t gems) {
        // The stored gems decide what follows the loss: with at least PRICE the offer appears,
        // with less the fail screen.
        GameData::SetTotalPlayerCurrency(gems);
        StartLevel(LOSING_LEVEL);
        WaitSettled();
        // The end of the row leaves the source in place, so the phase is not cleared and the only
        // shot is spent.
        ShootAt(ROW_END);
        StepSeconds(GameManager::FailScreenDelay + 0.1f);
    }
    // Holds level numbers, which are one higher than the levels-finished count passed to
    // StartLevel.
    std::vector<int32_t> started;  // the level of each scene load, in order
    engine::Connections _connections;
};

// One of four shots is used, leaving 3, and the gems are 39 for the source plus 3 for the row. The
// text is read before the shots left are counted in; after the count the same line would say 63.
TEST_F(EndScreensTest, TheWinScreenShowsTheGemsEarnedAndTheShotsLeft) {
    WinScreen* screen = Win();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Manager().CurrencyEarnedThisLevel(), 42u);
    ASSERT_EQ(Magazine().Count(), 3u);
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "42 Gems Earned"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3 Bubbles Left"), texts.end());
}

/// A win with one shot, on a level of `levelsFinished` + 1, after an earlier best of `previousBest`.
struct StarsCase {
    const char* name;
    int32_t levelsFinished;
    int32_t previousBest;
    uint32_t shotsLeft;
    uint32_t stars;
    int32_t best;  // stored after the win
    const char* summary;
};

// Lets GoogleTest print the case by name in its messages instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const StarsCase& c) { return os << c.name; }

class WinStarsTest : public EndScreensTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(WinStarsTest, TheShotsLeftGiveTheStarsAndTheBestIsKept) {
    const StarsCase& c = GetParam();
    const int32_t level = c.levelsFinished + 1;
    // Zero stands for a level not won before, so nothing is stored for it.
    if (c.previousBest) GameData::SetBestStars(level, c.previousBest);
    WinScreen* screen = Win(c.levelsFinished);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Magazine().Count(), c.shotsLeft);
    ASSERT_TRUE(Manager().LastWin());
    // The stars of this win and the stored best are checked apart, because they differ when an
    // earlier win was better.
    EXPECT_EQ(Manager().LastWin()->stars, c.stars);
    EXPECT_EQ(GameData::BestStars(level), c.best);
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.summary), texts.end()) << testing::PrintToString(texts);
    // Earned left to right; the others are left dark.
    std::vector<bool> lit;
    // Other images on the screen are skipped by name, and a lit star is recognised by its plain
    // white colour. The comparison relies on the stars being found from left to right.
    for (auto* image : screen->GetComponentsInChildren<engine::Image>())
        if (image->gameObject().name == "Star") lit.push_back(image->color == engine::Color::White());
    std::vector<bool> expected(3, false);
    // Marks the first stars as lit, so 2 stars give true, true, false. A case must not ask for
    // more than 3, the size of the vector.
    std::fill_n(expected.begin(), c.stars, true);
    EXPECT_EQ(lit, expected);
}

// With no thresholds of their own, these levels give 1 star for no shots left, 2 for one and 3 for
// three. FewerThanTheBest earns 2 stars but keeps the stored 3. "New best!" is expected only where
// a lower best was stored before, not on a first win.
INSTANTIATE_TEST_SUITE_P(
    ShotsLeft, WinStarsTest,
    ::testing::Values(StarsCase{"LastShot", LOSING_LEVEL, 0, 0, 1, 1, "Cleared with the last shot!"},
                      StarsCase{"OneToSpare", TWO_SHOTS, 0, 1, 2, 2, "Cleared with 1 shot to spare"},
                      StarsCase{"ThreeToSpare", WINNING_LEVEL, 0, 3, 3, 3, "Cleared with 3 shots to spare"},
                      StarsCase{"FewerThanTheBest", TWO_SHOTS, 3, 1, 2, 3, "Cleared with 1 shot to spare"},
                      StarsCase{"BetterThanTheBest", WINNING_LEVEL, 1, 3, 3, 3, "New best! 3 shots to spare"}),
    [](const ::testing::TestParamInfo<StarsCase>& info) { return std::string(info.param.name); });

TEST_F(EndScreensTest, TheShotsLeftArePaidOnceAtTheWinThenCountedIntoTheGemsOnScreen) {
    GameData::SetTotalPlayerCurrency(10);
    WinScreen* screen = Win();
    ASSERT_NE(screen, nullptr);
    // 10 held before, 42 from the board and 3 shots at 7 gems each make 73.
    const int32_t total = 10 + 42 + 3 * PER_SHOT_LEFT;
    EXPECT_EQ(Manager().LastWin()->bonusGems, 3 * PER_SHOT_LEFT);
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), 42u) << "the level's own score is what the board paid";
    EXPECT_EQ(GameData::TotalPlayerCurrency(), total);
    // On disk before the count starts: a game closed mid-count has them.
    ASSERT_TRUE(engine.store()->Flush());
    // Read only after Flush has reported success. A missing key reads as 0, which fails the
    // comparison with 73.
    std::ifstream file(dataFolder / "prefs.json");
    EXPECT_EQ(nlohmann::json::parse(file).value("totalplayercurrency", 0), total);

    auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "42 Gems Earned"), texts.end());
    // The bonus is already stored at this point while the screen still shows 42, so payment does
    // not wait for the count.
    EXPECT_FALSE(screen->Counted());
    // Both icons must exist before they are asked whether they are active.
    ASSERT_TRUE(screen->shotsIcon && screen->bonusIcon);
    EXPECT_TRUE(screen->shotsIcon->activeInHierarchy() && !screen->bonusIcon->activeInHierarchy())
        << "a bubble beside the shots while they count";
    // The start delay plus the longest time a count may take, so the count is over whatever the
    // number of shots.
    StepSeconds(WinScreen::CountDelay + WinScreen::CountLongest);
    EXPECT_TRUE(screen->Counted());
    EXPECT_TRUE(!screen->shotsIcon->activeInHierarchy() && screen->bonusIcon->activeInHierarchy())
        << "a gem beside the bonus they paid";
    // TextsOf returned the texts as they stood earlier, so they are fetched again: 42 + 21 gives
    // "63 Gems Earned", beside "+21 Bonus Gems".
    texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(42 + 3 * PER_SHOT_LEFT) + " Gems Earned"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+" + std::to_string(3 * PER_SHOT_LEFT) + " Bonus Gems"),
              texts.end());
    EXPECT_EQ(GameData::TotalPlayerCurrency(), total) << "the count pays nothing more";
}

TEST_F(EndScreensTest, ShotsBoughtAfterALossEarnGemsButNoStars) {
    // Exactly the price is enough for the offer to appear, so the Buy button can be looked up at
    // once.
    Lose(PRICE);
    Tap(ButtonNamed(*engine.FindObjectOfType<BuyExtraBubbles>(), "Buy"));
    ASSERT_EQ(Magazine().Count(), AMOUNT);
    ShootAt(SOURCE);
    ASSERT_EQ(Manager().State(), GameState::Won);
    ASSERT_EQ(Magazine().Count(), AMOUNT - 1);
    // Four shots are left after the hit, and three left already earn 3 stars on an ordinary win.
    // Bought shots must not count towards stars, though they still pay 4 * 7 = 28 gems.
    EXPECT_EQ(Manager().LastWin()->stars, 1u) << "the level's own shot was spent";
    EXPECT_EQ(Manager().LastWin()->bonusGems, (AMOUNT - 1) * PER_SHOT_LEFT);
    StepSeconds(Manager().Config().DelayBetweenPhases() + 0.1f);
    auto* screen = engine.FindObjectOfType<WinScreen>();
    ASSERT_NE(screen, nullptr);
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cleared with extra shots"), texts.end())
        << testing::PrintToString(texts);
}

// A replay must run on its own level number, apart from the stored progress. After the win the
// progress is 2, which by itself would lead to level 3, while TryAgain has to start level 2 again.
TEST_F(EndScreensTest, TryAgainAfterAWinReplaysThatLevelUntilNextWithoutLoweringTheProgress) {
    ASSERT_NE(Win(), nullptr);
    ASSERT_EQ(GameData::LevelsFinished(), WINNING_LEVEL + 1);
    Tap(ButtonNamed(*engine.FindObjectOfType<WinScreen>(), "TryAgain"));
    EXPECT_EQ(started.back(), WINNING_LEVEL + 1);
    EXPECT_EQ(GameData::LevelsFinished(), WINNING_LEVEL + 1);
    // Restarted in the replay, it is still the replayed level.
    engine.Service<engine::InputSystem>().PressKey(engine::KeyCode::BackQuote);
    Step(2);
    // The number of loads is checked by the full list at the end, since a restart that never
    // happened would leave the same last entry.
    EXPECT_EQ(started.back(), WINNING_LEVEL + 1);

    // Won again: the progress stays, and Next goes on from it.
    WaitSettled();
    ShootAt(SOURCE);
    StepSeconds(Manager().Config().DelayBetweenPhases() + 0.1f);
    WinScreen* again = engine.FindObjectOfType<WinScreen>();
    ASSERT_NE(again, nullptr);
    // Winning the replayed level a second time must not move the progress on to 3.
    EXPECT_EQ(GameData::LevelsFinished(), WINNING_LEVEL + 1);
    Tap(ButtonNamed(*again, "Next"));
    // The loads are the first start, TryAgain, the restart by key and Next, so the levels are 2,
    // 2, 2, 3.
    EXPECT_EQ(started,
              (std::vector<int32_t>{WINNING_LEVEL + 1, WINNING_LEVEL + 1, WINNING_LEVEL + 1, WINNING_LEVEL + 2}));
}

// Both values differ from where the other levels change: there one shot left already gives two
// stars and three give three. Only the level's own entry can account for 2 and 5.
TEST_F(EndScreensTest, ALevelsOwnStarThresholdsComeFromItsFile) {
    StartLevel(WITH_THRESHOLDS);
    EXPECT_EQ(Manager().Level().Thresholds().twoStars, 2u);
    EXPECT_EQ(Manager().Level().Thresholds().threeStars, 5u);
}

/// A loss: the shots fired, at the phase in play each time, and the fail screen's two lines.
struct FailCase {
    const char* name;
    int32_t levelsFinished;
    // The last entry must be a miss that uses up the final shot, or the level does not end as
    // failed.
    std::vector<bool> shots;  // at the source (clearing the phase), else at the row's end
    const char* progress;
    const char* hint;
};

std::ostream& operator<<(std::ostream& os, const FailCase& c) { return os << c.name; }

class FailTextTest : public EndScreensTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailTextTest, TheFailScreenSaysHowFarThePlayerGot) {
    const FailCase& c = GetParam();
    StartLevel(c.levelsFinished);
    // The wait in each round lets the next phase arrive before the next shot. After the last shot
    // it also gives the fail screen time to appear, as nothing else waits for it.
    for (const bool atSource : c.shots) {
        WaitSettled();
        ShootAt(atSource ? SOURCE : ROW_END);
        // A cleared phase slides away and the next one comes down.
        StepSeconds(Manager().Config().DelayBetweenPhases() + GameManager::PhaseSlideSeconds + 0.5f);
    }
    ASSERT_EQ(Manager().State(), GameState::Failed);
    auto* screen = engine.FindObjectOfType<FailScreen>();
    ASSERT_NE(screen, nullptr);
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.progress), texts.end()) << testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.hint), texts.end()) << testing::PrintToString(texts);
}

// A level with one phase shows no count. With two phases, the "So close!" hint is expected when
// just one is missing. No gems are stored here and a cleared phase pays 42, under the price of
// 150, so the fail screen comes up and not the offer.
INSTANTIATE_TEST_SUITE_P(
    PhasesCleared, FailTextTest,
    ::testing::Values(
        FailCase{"OnePhase", LOSING_LEVEL, {false}, "So close!", "Give it another go."},
        FailCase{"NoneOfTwo", TWO_PHASES_SHORT, {false}, "0 of 2 phases cleared", "Give it another go."},
        FailCase{"OneOfTwo", TWO_PHASES, {true, false}, "1 of 2 phases cleared", "So close! Give it another go."}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

/// The largest gem values the tuning accepts, for the source and each bubble.
class RichEndScreensTest : public EndScreensTest {
protected:
    static constexpr uint32_t MOST = std::numeric_limits<uint32_t>::max();
    RichEndScreensTest() : EndScreensTest(MOST, MOST) {}
};

// The source and the three bubbles each pay the largest 32-bit value, and a plain unsigned sum of
// the four would wrap to 4294967292. The level's own score must stop at the unsigned maximum and
// the stored total at the signed one.
TEST_F(RichEndScreensTest, TheGemsEarnedSaturateLikeTheStoredTotalInsteadOfWrapping) {
    WinScreen* screen = Win();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), MOST);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), std::numeric_limits<int32_t>::max());
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(MOST) + " Gems Earned"), texts.end());
}

TEST_F(EndScreensTest, BuyingWithExactlyThePriceSpendsItAllAndPlayGoesOnAtNormalSpeed) {
    Lose(PRICE);
    auto* offer = engine.FindObjectOfType<BuyExtraBubbles>();
    ASSERT_NE(offer, nullptr);
    // A Ref turns false once its object is destroyed, which the plain offer pointer could not show
    // after the purchase.
    const engine::Ref<engine::SceneObject> offerObject = offer->gameObject();
    // Both handlers write to one list, so it records the order as well as the calls: the gems must
    // be taken before the purchase is announced.
    std::vector<std::string> heard;
    _connections += GameData::OnCurrencyChanged.Subscribe(
        [&] { heard.push_back("gems " + std::to_string(GameData::TotalPlayerCurrency())); });
    _connections += BuyExtraBubbles::OnBuySucceeded.Subscribe([&] { heard.push_back("bought"); });
    // Paused when the offer is taken: buying resumes play.
    engine::Time::SetTimeScale(0.0f);
    engine::Time::SetFixedDeltaTime(0.0f);

    // The button says what it does, and what it costs.
    const std::vector<std::string> buyTexts = TextsOf(*ButtonNamed(*offer, "Buy"));
    EXPECT_NE(std::find(buyTexts.begin(), buyTexts.end(), "Buy +" + std::to_string(AMOUNT)), buyTexts.end());
    EXPECT_NE(std::find(buyTexts.begin(), buyTexts.end(), std::to_string(PRICE)), buyTexts.end());

    Tap(ButtonNamed(*offer, "Buy"));
    // A single currency change from 150 to 0. A second charge, or an announcement ahead of the
    // payment, would give a different list.
    EXPECT_EQ(heard, (std::vector<std::string>{"gems 0", "bought"}));
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
    EXPECT_FALSE(offerObject) << "the offer is gone";
    EXPECT_EQ(started.size(), 1u) << "the level plays on, not again";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Manager().State(), GameState::Playing);
    // The level's only shot was used before the offer, so the magazine holds the bought shots and
    // nothing more.
    EXPECT_EQ(Magazine().Count(), AMOUNT);
}

TEST_F(EndScreensTest, BuyingWhenTheGemsNoLongerCoverThePriceRestartsWithoutCharging) {
    Lose(PRICE);
    auto* offer = engine.FindObjectOfType<BuyExtraBubbles>();
    ASSERT_NE(offer, nullptr);
    // The offer opened with enough gems, but the total is now 149, so the price has to be checked
    // again when the button is pressed.
    GameData::SetTotalPlayerCurrency(PRICE - 1);  // spent meanwhile
    int bought = 0;
    _connections += BuyExtraBubbles::OnBuySucceeded.Subscribe([&] { ++bought; });

    Tap(ButtonNamed(*offer, "Buy"));
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), static_cast<int32_t>(PRICE - 1));
    // The same level is loaded a second time, where a successful purchase would have left a single
    // entry.
    EXPECT_EQ(started, (std::vector<int32_t>{LOSING_LEVEL + 1, LOSING_LEVEL + 1}));
    EXPECT_EQ(engine.FindObjectOfType<BuyExtraBubbles>(), nullptr);
}

/// A way on from an ended level: the screen it shows, the button pressed, the level that plays.
struct WayOn {
    const char* name;
    bool win;
    int32_t gems;  // stored before a loss: enough for the offer, or not
    const char* button;
    int32_t levelPlayed;
};

std::ostream& operator<<(std::ostream& os, const WayOn& way) { return os << way.name; }

class EveryWayOnTest : public EndScreensTest, public ::testing::WithParamInterface<WayOn> {};

TEST_P(EveryWayOnTest, ReloadsTheLevelThatWayLeadsTo) {
    const WayOn& way = GetParam();
    // Held as the common base type because three different screens can end up here; finding a
    // named button needs no more than that.
    engine::Component* screen = nullptr;
    if (way.win) {
        screen = Win();
    } else {
        Lose(way.gems);
        // Follows the rule by which the game picks the screen after a loss: exactly the price
        // already brings the offer. Looking for the wrong one would give null and stop at the
        // assertion below.
        if (way.gems >= static_cast<int32_t>(PRICE))
            screen = engine.FindObjectOfType<BuyExtraBubbles>();
        else
            screen = engine.FindObjectOfType<FailScreen>();
    }
    ASSERT_NE(screen, nullptr);
    // Only the first start has been recorded so far, so the second entry after the tap must come
    // from the button.
    ASSERT_EQ(started.size(), 1u);
    Tap(ButtonNamed(*screen, way.button));
    ASSERT_EQ(started.size(), 2u) << "pressed " << way.button;
    EXPECT_EQ(started.back(), way.levelPlayed);
}

// Only Next after a win leads to a new level, 3 after level 2. The other three buttons start the
// level just played, and PRICE - 1 is the largest total that still shows the fail screen.
INSTANTIATE_TEST_SUITE_P(Screens, EveryWayOnTest,
                         ::testing::Values(WayOn{"WinNext", true, 0, "Next", WINNING_LEVEL + 2},
                                           WayOn{"WinTryAgain", true, 0, "TryAgain", WINNING_LEVEL + 1},
                                           WayOn{"FailTryAgain", false, PRICE - 1, "TryAgain", LOSING_LEVEL + 1},
                                           WayOn{"OfferRestart", false, PRICE, "Restart", LOSING_LEVEL + 1}),
                         [](const ::testing::TestParamInfo<WayOn>& info) { return std::string(info.param.name); });

class SettingsTest : public EndScreensTest {
protected:
    void SetUp() override {
        StartLevel(WINNING_LEVEL);
        WaitWarmUp();
    }
    // Looked up again on every call instead of being kept, and null when the object is absent.
    engine::Button* SettingsButton() const {
        engine::SceneObject* place = engine.Find("SettingsButton");
        return place ? place->GetComponentInChildren<engine::Button>() : nullptr;
    }
    // Null while no panel is open, so it can only be tapped after the settings button.
    engine::Button* ResumeButton() const {
        auto* panel = engine.FindObjectOfType<SettingsPanel>();
        return panel ? ButtonNamed(*panel, "Resume") : nullptr;
    }
    // Counts all panels, since finding just one would hide a second panel opened on top of the
    // first.
    size_t Panels() const { return engine.FindObjectsOfType<SettingsPanel>().size(); }
};

TEST_F(SettingsTest, PausesAndOpensOnePanelWhichResumesWhenClosed) {
    // The second round shows that closing the panel leaves the button ready to open it again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first opening" : "opened again after closing");
        Tap(SettingsButton());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.0f);
        ASSERT_EQ(Panels(), 1u);
        // The tap that follows still runs through the engine, so an unchanged time shows that the
        // pause holds while input is handled.
        const float stoodAt = engine::Time::time();
        Tap(SettingsButton());
        EXPECT_EQ(Panels(), 1u) << "a second press while paused is ignored";
        EXPECT_EQ(engine::Time::time(), stoodAt) << "game time stands still";

        Tap(ResumeButton());
        EXPECT_EQ(Panels(), 0u);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The physics step was 0 during the pause and has to come back with the time scale, or
        // fixed updates would not resume as before.
        EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    }
}

TEST_F(SettingsTest, APressOnTheSettingsButtonNeverReachesTheGame) {
    auto& poll = engine.CreateObject("Poll").AddComponent<PointerPoll>();
    int announced = 0;
    // Watches the second way a press can reach the game: PointerPoll covers polling every frame,
    // this covers the event.
    _connections += engine.Service<engine::InputSystem>().OnGamePressBegan.Subscribe([&](glm::vec2) { ++announced; });
    Tap(SettingsButton());
    ASSERT_EQ(Panels(), 1u);
    EXPECT_EQ(poll.framesSeen, 0);
    EXPECT_EQ(announced, 0);
    // The real shooter must not have begun to aim either, besides the two probes seeing nothing.
    EXPECT_EQ(Shooter().State(), BubbleShooter::ShooterState::Idle);

    // A tap on the field is the game's.
    Tap(ResumeButton());
    // Proves that the probes work: without a press they do notice, the zeros above could also mean
    // that they were never connected.
    TapAt(Above());
    // A tap can cover several frames, press and release included, so the polled count is only
    // required to be above zero, while the event must come exactly once.
    EXPECT_GT(poll.framesSeen, 0);
    EXPECT_EQ(announced, 1);
}

}  // namespace

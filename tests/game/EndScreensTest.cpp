// The screens that end or interrupt a level, on the real "Level" scene played through the input:
// the win and fail screens, the extra-shots offer, and the settings button with its panel.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "presentation/SettingsPanel.h"
#include "support/ShootingFixture.h"

namespace {

using testing_support::AssetVariant;
using testing_support::FixtureAssets;

// Levels of the tuned copy below, by the levels-finished count that plays them.
constexpr int32_t WINNING_LEVEL = 1;  // level 2: four shots, one of them clears it
constexpr int32_t LOSING_LEVEL = 2;   // level 3: a single shot
constexpr uint32_t PRICE = 150;       // the ordinary tuning's offer
constexpr uint32_t AMOUNT = 5;

/// The shooting set with the levels these cases play, and a source worth enough that clearing
/// level 2 earns 42 gems: 39 for the source and one for each bubble of its row of three.
struct EndingAssets {
    explicit EndingAssets(uint32_t perSource = 39, uint32_t perBubble = 1)
        : levels(FixtureAssets("shooting"), "levels/Levels.json",
                 {{"forcedBubblesLevels", nlohmann::json::array()},
                  {"initialLevels",
                   {{{"bubblesCount", 10}, {"phasesPrefabs", {"target"}}},
                    {{"bubblesCount", 4}, {"phasesPrefabs", {"target"}}},
                    {{"bubblesCount", 1}, {"phasesPrefabs", {"target"}}}}}}),
          assets(levels.path(), "config/Config.json",
                 {{"currencyPerSource", perSource},
                  {"currencyPerBubble", perBubble},
                  {"buyExtraBubblesPrice", PRICE},
                  {"buyExtraBubblesAmount", AMOUNT}}) {}
    AssetVariant levels;
    AssetVariant assets;
};

/// Reads the game's pointer polling every frame, as the shooter does.
class PointerPoll : public engine::Behaviour<PointerPoll> {
public:
    int framesSeen = 0;
    void Update() override {
        framesSeen += engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0) ||
                      engine::Input::GetMouseButtonUp(0);
    }
};

class EndScreensTest : private EndingAssets, public testing_support::ShootingFixture {
protected:
    explicit EndScreensTest(uint32_t perSource = 39, uint32_t perBubble = 1)
        : EndingAssets(perSource, perBubble), ShootingFixture(assets.path()) {
        _connections += GameManager::OnLevelStarted.Subscribe([this](int32_t level) { started.push_back(level); });
    }

    /// Plays the level until it is won, then waits for the win screen.
    WinScreen* Win() {
        StartLevel(WINNING_LEVEL);
        WaitSettled();
        ShootAt(SOURCE);
        StepSeconds(Manager().Config().DelayBetweenPhases() + 0.1f);
        return engine.FindObjectOfType<WinScreen>();
    }
    /// Plays the level with `gems` stored until its one shot is used up.
    void Lose(int32_t gems) {
        GameData::SetTotalPlayerCurrency(gems);
        StartLevel(LOSING_LEVEL);
        WaitSettled();
        ShootAt(ROW_END);
        StepSeconds(GameManager::FailScreenDelay + 0.1f);
    }
    std::vector<int32_t> started;  // the level of each scene load, in order
    engine::Connections _connections;
};

TEST_F(EndScreensTest, TheWinScreenShowsTheGemsEarnedAndTheShotsLeft) {
    WinScreen* screen = Win();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Manager().CurrencyEarnedThisLevel(), 42u);
    ASSERT_EQ(Magazine().Count(), 3u);
    const auto texts = TextsOf(*screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "42 Gems Earned"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3 Bubbles Left"), texts.end());
}

/// The largest gem values the tuning accepts, for the source and each bubble.
class RichEndScreensTest : public EndScreensTest {
protected:
    static constexpr uint32_t MOST = std::numeric_limits<uint32_t>::max();
    RichEndScreensTest() : EndScreensTest(MOST, MOST) {}
};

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
    const engine::Ref<engine::SceneObject> offerObject = offer->gameObject();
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
    EXPECT_EQ(heard, (std::vector<std::string>{"gems 0", "bought"}));
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
    EXPECT_FALSE(offerObject) << "the offer is gone";
    EXPECT_EQ(started.size(), 1u) << "the level plays on, not again";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Manager().State(), GameState::Playing);
    EXPECT_EQ(Magazine().Count(), AMOUNT);
}

TEST_F(EndScreensTest, BuyingWhenTheGemsNoLongerCoverThePriceRestartsWithoutCharging) {
    Lose(PRICE);
    auto* offer = engine.FindObjectOfType<BuyExtraBubbles>();
    ASSERT_NE(offer, nullptr);
    GameData::SetTotalPlayerCurrency(PRICE - 1);  // spent meanwhile
    int bought = 0;
    _connections += BuyExtraBubbles::OnBuySucceeded.Subscribe([&] { ++bought; });

    Tap(ButtonNamed(*offer, "Buy"));
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), static_cast<int32_t>(PRICE - 1));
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

TEST_P(EveryWayOnTest, ReloadsTheLevelTheStoredProgressNames) {
    const WayOn& way = GetParam();
    engine::Component* screen = nullptr;
    if (way.win) {
        screen = Win();
    } else {
        Lose(way.gems);
        if (way.gems >= static_cast<int32_t>(PRICE))
            screen = engine.FindObjectOfType<BuyExtraBubbles>();
        else
            screen = engine.FindObjectOfType<FailScreen>();
    }
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(started.size(), 1u);
    Tap(ButtonNamed(*screen, way.button));
    ASSERT_EQ(started.size(), 2u) << "pressed " << way.button;
    EXPECT_EQ(started.back(), way.levelPlayed);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryWayOnTest,
                         ::testing::Values(WayOn{"WinNext", true, 0, "Next", WINNING_LEVEL + 2},
                                           WayOn{"WinTryAgain", true, 0, "TryAgain", WINNING_LEVEL + 2},
                                           WayOn{"FailTryAgain", false, PRICE - 1, "TryAgain", LOSING_LEVEL + 1},
                                           WayOn{"OfferRestart", false, PRICE, "Restart", LOSING_LEVEL + 1}),
                         [](const ::testing::TestParamInfo<WayOn>& info) { return std::string(info.param.name); });

class SettingsTest : public EndScreensTest {
protected:
    void SetUp() override {
        StartLevel(WINNING_LEVEL);
        WaitWarmUp();
    }
    engine::Button* SettingsButton() const {
        engine::SceneObject* place = engine.Find("SettingsButton");
        return place ? place->GetComponentInChildren<engine::Button>() : nullptr;
    }
    engine::Button* ResumeButton() const {
        auto* panel = engine.FindObjectOfType<SettingsPanel>();
        return panel ? ButtonNamed(*panel, "Resume") : nullptr;
    }
    size_t Panels() const { return engine.FindObjectsOfType<SettingsPanel>().size(); }
};

TEST_F(SettingsTest, PausesAndOpensOnePanelWhichResumesWhenClosed) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first opening" : "opened again after closing");
        Tap(SettingsButton());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.0f);
        ASSERT_EQ(Panels(), 1u);
        const float stoodAt = engine::Time::time();
        Tap(SettingsButton());
        EXPECT_EQ(Panels(), 1u) << "a second press while paused is ignored";
        EXPECT_EQ(engine::Time::time(), stoodAt) << "game time stands still";

        Tap(ResumeButton());
        EXPECT_EQ(Panels(), 0u);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    }
}

TEST_F(SettingsTest, APressOnTheSettingsButtonNeverReachesTheGame) {
    auto& poll = engine.CreateObject("Poll").AddComponent<PointerPoll>();
    int announced = 0;
    _connections += engine.Service<engine::InputSystem>().OnGamePressBegan.Subscribe([&](glm::vec2) { ++announced; });
    Tap(SettingsButton());
    ASSERT_EQ(Panels(), 1u);
    EXPECT_EQ(poll.framesSeen, 0);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(Shooter().State(), BubbleShooter::ShooterState::Idle);

    // A tap on the field is the game's.
    Tap(ResumeButton());
    TapAt(Above());
    EXPECT_GT(poll.framesSeen, 0);
    EXPECT_EQ(announced, 1);
}

}  // namespace

/*
 * Plays fixture levels and checks how the magazine loads, fires, swaps and counts its shots, then
 * how bomb chance and a forced colour list decide what gets loaded. The fixture listens to the
 * count from before a level starts, so each test can compare the recorded writes with what is
 * loaded. Shots go either straight through the magazine, where the test must call Reload itself,
 * or through ShootAt, after which no test reloads. Tests that need other tuning build their copy
 * of the assets first and start the game on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleColorPicker.h"
#include "data/GameData.h"
#include "game/BuyExtraBubbles.h"
#include "levels/LevelInfo.h"
#include "platform/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "shooter/BubbleMagazineCounter.h"
#include "shooter/IShooterHub.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// The running level as the magazine sees it, but with one shot: a magazine initialised with it
/// writes a count of 1.
class OneShotLevel : public engine::Behaviour<OneShotLevel>, public IShooterHub {
public:
    // Must be set before the magazine is initialised with this hub: apart from Level(), each
    // override reads through it.
    engine::Ref<GameManager> running;

    const ConfigData& Config() const override { return running->Config(); }
    bool IsPlaying() const override { return running->IsPlaying(); }
    std::vector<BubbleFormation*> FormationsInPlay() const override { return running->FormationsInPlay(); }
    const PrefabsData& Prefabs() const override { return running->Prefabs(); }
    LevelInfo& Level() const override { return _level; }
    std::shared_ptr<const BubbleData> GetRandomBubbleData() const override { return running->GetRandomBubbleData(); }

private:
    // Mutable because Level() is const yet hands out a non-const reference.
    mutable LevelInfo _level{1, {}};
};

// A cross-cast from the interface to the component behind it. The pointer must not be null, and a
// projectile that is no component throws std::bad_cast.
engine::Component& Object(IProjectile* projectile) { return dynamic_cast<engine::Component&>(*projectile); }

glm::vec2 Where(IProjectile* projectile) { return glm::vec2(Object(projectile).transform().position()); }

/// Every write of the count, as the magazine's listeners hear it.
class BubbleMagazineTest : public ShootingFixture {
protected:
    // Subscribing in the constructor, ahead of any StartLevel, is what lets the list include the
    // write made while the level starts.
    explicit BubbleMagazineTest(const std::string& assets = FixtureAssets("shooting")) : ShootingFixture(assets) {
        _connections += BubbleMagazine::OnCountChanged.Subscribe([this](uint32_t count) {
            counts.push_back(count);
            // The first write comes before anything is loaded.
            if (counts.size() == 1) loadedAtFirstCount = static_cast<int>(Magazine().Loaded().size());
        });
    }
    // Slots run leftwards from the magazine, 3 units apart: slot 0 is at the magazine itself, slot
    // 1 at x - 3.
    glm::vec2 Slot(int i) const {
        return glm::vec2(Magazine().transform().position()) + glm::vec2(-3.0f * static_cast<float>(i), 0.0f);
    }
    /// Fires the front projectile through the magazine itself, nearly flat: it bounces between
    /// the side walls, far below the formation, until it is used up.
    engine::Transform* ShootFlat() {
        engine::Transform* shot = Magazine().Shoot(glm::normalize(glm::vec2(-1.0f, 0.05f)), 33.0f);
        // An empty magazine gives back null, so only a real shot is moved under the shooter's
        // parent for shots in flight.
        if (shot) shot->SetParent(Shooter().ProjectilesBeingShotParent(), true);
        return shot;
    }

    std::vector<uint32_t> counts;
    // -1 means no write was heard, which keeps that case apart from a write heard with 0 loaded.
    int loadedAtFirstCount = -1;
    engine::Connections _connections;
};

TEST_F(BubbleMagazineTest, LoadsTwoIntoTheirSlotsAndStopsLoadingWhenFewerShotsThanSlotsAreLeft) {
    StartLevel(1);  // two shots, two slots
    // One write for the whole start: the count is of shots left, loaded ones included, so filling
    // the two slots doesn't change it.
    EXPECT_EQ(counts, (std::vector<uint32_t>{2}));
    EXPECT_EQ(loadedAtFirstCount, 0);
    ASSERT_EQ(Magazine().Loaded().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        IProjectile* loaded = Magazine().Loaded()[static_cast<size_t>(i)].Get();
        EXPECT_EQ(Where(loaded), Slot(i));
        EXPECT_EQ(Object(loaded).transform().parent(), &Magazine().transform());
        auto* collider = Object(loaded).gameObject().GetComponent<engine::CircleCollider2D>();
        EXPECT_FALSE(collider->enabled());
        EXPECT_EQ(Object(loaded).gameObject().GetComponent<engine::Rigidbody2D>(), nullptr);
    }

    // Remembered before the shot, to prove that the same projectile moves up to the front rather
    // than a new one taking its place.
    IProjectile* second = Magazine().Loaded()[1].Get();
    engine::Transform* shot = ShootFlat();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->gameObject().GetComponent<engine::CircleCollider2D>()->enabled());
    Magazine().Reload();
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 1}));
    ASSERT_EQ(Magazine().Loaded().size(), 1u) << "one shot left: it is loaded, and nothing new";
    EXPECT_EQ(Magazine().TopBubble(), second);

    // The next glides to the front, a fraction 3 x dt of the way each frame.
    const glm::vec2 before = Where(second);
    Step();
    // The first 3 is the gap between the slots, the second the glide's rate: one frame covers 3 x
    // DT of 3 units.
    EXPECT_NEAR(glm::distance(Where(second), before), 3.0f * 3.0f * DT, 1e-4f);
    // Moving a fraction of the remaining way only ever approaches the slot. After 3 seconds at
    // most about 3 x e^-9, or 0.0004, is left, inside the tolerance below.
    StepSeconds(3.0f);
    EXPECT_NEAR(glm::distance(Where(second), Slot(0)), 0.0f, 1e-3f);

    ASSERT_TRUE(WaitLanded());
    ASSERT_NE(ShootFlat(), nullptr);
    Magazine().Reload();
    EXPECT_EQ(Magazine().Count(), 0u);
    EXPECT_TRUE(Magazine().Loaded().empty());
    EXPECT_EQ(Magazine().Shoot({0.0f, 1.0f}, 33.0f), nullptr);
    // The three writes are 2, 1 and 0.
    EXPECT_EQ(counts.size(), 3u) << "a refused shot writes nothing";
}

TEST_F(BubbleMagazineTest, ALevelWithFewerShotsThanSlotsStillLoadsAndPlaysThem) {
    StartLevel(2);  // one shot, two slots
    ASSERT_EQ(Magazine().Count(), 1u);
    ASSERT_EQ(Magazine().Loaded().size(), 1u);
    int lost = 0;
    _connections += GameManager::OnGameLost.Subscribe([&] { ++lost; });
    WaitSettled();
    ShootAt(ROW_END);
    StepSeconds(2.0f);
    EXPECT_EQ(Magazine().Count(), 0u);
    EXPECT_EQ(lost, 1) << "the level ends instead of waiting for a shot that can never come";
}

TEST_F(BubbleMagazineTest, SwappingTwiceRestoresTheOrderAndWithOneLoadedChangesNothing) {
    StartLevel(1);
    // A copy, so the swaps below can't change what they are compared with.
    const auto order = Magazine().Loaded();
    Magazine().SwitchProjectile();
    EXPECT_EQ(Magazine().Loaded()[0], order[1]);
    EXPECT_EQ(Magazine().Loaded()[1], order[0]);
    Magazine().SwitchProjectile();
    EXPECT_EQ(Magazine().Loaded(), order);

    StartLevel(2);
    const auto single = Magazine().Loaded();
    ASSERT_EQ(single.size(), 1u);
    Magazine().SwitchProjectile();
    EXPECT_EQ(Magazine().Loaded(), single);
}

TEST_F(BubbleMagazineTest, TheCounterShowsEveryWriteOfTheCount) {
    StartLevel(1);
    auto* counter = Shooter().GetComponentInChildren<BubbleMagazineCounter>();
    ASSERT_NE(counter, nullptr);
    auto* text = counter->GetComponentInChildren<engine::Text>();
    auto* animator = counter->GetComponent<engine::Animator>();
    EXPECT_EQ(text->text, "2");
    ASSERT_NE(ShootFlat(), nullptr);
    // Checked before any frame is stepped: the text follows the write itself, while the animator
    // needs the next Step to enter its state.
    EXPECT_EQ(text->text, "1");
    Step();
    EXPECT_TRUE(animator->IsInState("Boop"));
    Step(2);
    const float into = animator->stateTime();
    EXPECT_GT(into, 0.0f);
    // The same value written again still boops: the clip starts over.
    auto& oneShot = engine.CreateObject("One shot left").AddComponent<OneShotLevel>();
    oneShot.running = GameManager::Instance;
    // Writes 1 over a text that already says 1, so the text can't show that the write was heard.
    // Only the clip's time falling back below `into` does.
    Magazine().Initialize(oneShot);
    Step();
    EXPECT_EQ(text->text, "1");
    EXPECT_LT(animator->stateTime(), into);
}

// Only the two ends of the chance are used, 0 and 1, so the outcome is certain although the pick
// is random.
struct BombCase {
    double bombChance;
    bool bombs;
};

/// The tuned copy of the assets, made before the game that loads it.
struct TunedAssets {
    explicit TunedAssets(const nlohmann::json& tuning)
        : variant(FixtureAssets("shooting"), "config/Config.json", tuning) {}
    AssetVariant variant;
};

// Bases are built in the order listed, so TunedAssets has to stay first: the fixture's constructor
// already needs the path of the finished copy. A member would be built too late.
class BombChanceTest : private TunedAssets, public BubbleMagazineTest, public ::testing::WithParamInterface<BombCase> {
protected:
    BombChanceTest()
        : TunedAssets(nlohmann::json{{"bombChance", GetParam().bombChance}}), BubbleMagazineTest(variant.path()) {}
};

TEST_P(BombChanceTest, LoadsBombsByTheTuningsChance) {
    StartLevel(5);  // ten shots, two slots, no forced colours
    int spawned = 0;
    _connections += BubbleBomb::OnSpawned.Subscribe([&](BubbleBomb&) { ++spawned; });
    // Four shots out of ten leave at least six, so both slots are refilled after each one and
    // every round finds two loaded.
    for (int round = 0; round < 4; ++round) {
        ASSERT_EQ(Magazine().Loaded().size(), 2u);
        for (const auto& loaded : Magazine().Loaded()) {
            auto& object = Object(loaded.Get()).gameObject();
            const bool bomb = object.GetComponent<BubbleBomb>() != nullptr;
            EXPECT_EQ(bomb, GetParam().bombs);
            if (bomb) {
                EXPECT_FALSE(object.GetComponent<engine::CircleCollider2D>()->enabled());
                EXPECT_EQ(object.transform().rotation(), glm::quat(1, 0, 0, 0));
            }
        }
        ASSERT_NE(ShootFlat(), nullptr);
        Magazine().Reload();
        Step();
        ASSERT_TRUE(WaitLanded());
    }
    if (GetParam().bombs) {
        // Each of the four reloads brings in one new bomb. The subscription is made after the
        // level started, so the first two bombs aren't relied on, hence at least 4.
        EXPECT_GE(spawned, 4) << "each bomb announces itself before its first frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Chances, BombChanceTest, ::testing::Values(BombCase{0.0, false}, BombCase{1.0, true}),
                         [](const auto& info) { return info.param.bombs ? "Always" : "Never"; });

/// Level 5 of the shooting set hands out red, blue, red; its tuning would load only bombs.
class ForcedColoursTest : private TunedAssets, public BubbleMagazineTest {
protected:
    // With a bomb chance of 1, any load that ignored the list would show up as a bomb. The price
    // of 0 lets the test buy without earning anything first.
    ForcedColoursTest()
        : TunedAssets(nlohmann::json{{"bombChance", 1.0}, {"buyExtraBubblesPrice", 0}, {"buyExtraBubblesAmount", 5}}),
          BubbleMagazineTest(variant.path()) {
        // The whole line has to match, so rewording the game's message breaks the counts below.
        // Lines are not passed on to the previous sink meanwhile.
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Info && line == "FAILED getting forced data, getting random data...")
                ++failed;
        });
    }
    // The sink captures this fixture, so it is replaced here, before the fixture's members are
    // destroyed.
    ~ForcedColoursTest() override { engine::Log::SetSink(previous); }

    // Finds the colour's place in the level's distinct colours and takes the data at the same
    // index, so the two lists must run in parallel. Null if the level doesn't use the colour.
    std::shared_ptr<const BubbleData> DataOf(const char* name) const {
        const LevelInfo& level = Manager().Level();
        for (size_t i = 0; i < level.DistinctStartingColors.size(); ++i)
            if (level.DistinctStartingColors[i] == BubbleColorPicker::Colors[ColourIndex(name)].second)
                return level.FinalDistinctDatas[i];
        return nullptr;
    }
    static size_t ColourIndex(const char* name) {
        for (size_t i = 0; i < BubbleColorPicker::Colors.size(); ++i)
            if (BubbleColorPicker::Colors[i].first == name) return i;
        // An unknown name also ends up at index 0, the first colour, so pass only names that are
        // in the table.
        return 0;
    }

    engine::Log::Sink previous;
    int failed = 0;
};

TEST_F(ForcedColoursTest, HandsOutTheListInOrderNeverABombThenRandomColoursWithALinePerLoad) {
    StartLevel(4);
    ASSERT_EQ(Magazine().Count(), 3u) << "a forced level has as many shots as colours";
    auto note = [&] {
        for (const auto& loaded : Magazine().Loaded())
            EXPECT_NE(Object(loaded.Get()).gameObject().GetComponent<Bubble>(), nullptr)
                << "a forced level never loads a bomb";
    };
    note();
    // Firing one by one: the front of the queue is the next colour of the list.
    std::vector<std::shared_ptr<const BubbleData>> fired;
    WaitSettled();
    for (int i = 0; i < 3; ++i) {
        auto* bubble = Object(Magazine().TopBubble()).gameObject().GetComponent<Bubble>();
        ASSERT_NE(bubble, nullptr);
        // Taken before the shot, while the bubble is sure to be in the magazine still.
        fired.push_back(bubble->Data());
        ShootAt(ROW_END);
        note();
    }
    // Shared pointers compare by address, so each bubble must carry the level's own data object,
    // not merely an equal colour.
    EXPECT_EQ(fired, (std::vector<std::shared_ptr<const BubbleData>>{DataOf("Red"), DataOf("Blue"), DataOf("Red")}));
    EXPECT_EQ(failed, 0);

    // Out of shots: the offer is free here; buying loads two more, each with a random colour.
    StepSeconds(1.0f);
    ASSERT_EQ(Manager().State(), GameState::Failed);
    auto* offer = Shooter().GetComponentInChildren<BuyExtraBubbles>();
    ASSERT_NE(offer, nullptr);
    offer->BuyExtraPressed();
    // The count was down to 0, so the 5 bought are all there is.
    EXPECT_EQ(Magazine().Count(), 5u);
    EXPECT_EQ(Magazine().Loaded().size(), 2u);
    // The list is used up, so filling the two slots falls back to a random colour twice, with one
    // line each.
    EXPECT_EQ(failed, 2);
    note();
    ShootAt(ROW_END);
    // Four shots are left after this one, enough to refill the freed slot: one more load, one more
    // line.
    EXPECT_EQ(failed, 3);
}

}  // namespace

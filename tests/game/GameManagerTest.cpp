// The "Level" scene built from a small fixture catalogue: one-phase level 1 (tutorial tuning,
// forced colours), four-phase level 2, a three-phase rotation level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleColorPicker.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/SourceBubble.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleShooter.h"
#include "shooter/Walls.h"
#include "support/GameFixture.h"

namespace {

using engine::Color;

// These are the colour identifiers the templates are authored with, picked by position from the
// picker's table. Index 3 is skipped, so reordering that table changes which colours the level 1
// test expects.
const Color RED = BubbleColorPicker::Colors[0].second;
const Color BLUE = BubbleColorPicker::Colors[1].second;
const Color GREEN = BubbleColorPicker::Colors[2].second;
const Color YELLOW = BubbleColorPicker::Colors[4].second;

class GameManagerTest : public testing_support::GameFixture {
protected:
    GameManagerTest() : GameFixture(testing_support::FixtureAssets("stack")) {}

    // Dereferences the static instance, so StartLevel must have run first. A reload replaces the
    // manager, so call this again afterwards instead of keeping the reference.
    GameManager& manager() { return *GameManager::Instance; }
    float cameraY() { return engine::Camera::main()->transform().position().y; }

    /// Every bubble of the level with the phase (0-based, bottom first) it hangs in.
    std::vector<std::pair<int, Bubble*>> BubblesByPhase() {
        std::vector<std::pair<int, Bubble*>> out;
        for (auto* formation : engine.FindObjectsOfType<BubbleFormation>()) {
            // The index comes from the height of the formation's parent over the spacing: a parent
            // at 44 gives 44 / 22 = 2. Rounding takes up float error, which a plain cast could
            // turn into the phase below.
            const int phase = static_cast<int>(
                std::lround(formation->transform().parent()->position().y / GameManager::SpacingBetweenPhases));
            for (Bubble* bubble : formation->RemainingBubbles()) out.push_back({phase, bubble});
        }
        return out;
    }
};

TEST_F(GameManagerTest, LevelOneIsBuiltInOneFrameWithEveryBubbleAttachedAndColoured) {
    // Both handlers are subscribed before StartLevel because the events are raised while it runs.
    // One shared journal records their order as well: the level is announced before its first
    // phase.
    std::vector<std::string> journal;
    auto started = GameManager::OnLevelStarted.Subscribe(
        [&](int32_t level) { journal.push_back("level " + std::to_string(level)); });
    auto phase = GameManager::OnPhaseStarted.Subscribe([&] { journal.push_back("phase"); });
    // The argument is the number of levels already finished, so 0 plays level 1 and 1 plays level
    // 2.
    StartLevel(0);

    EXPECT_EQ(journal, (std::vector<std::string>{"level 1", "phase"}));
    const LevelInfo& level = manager().Level();
    EXPECT_EQ(level.LevelAsInt, 1);
    // Compares addresses, so an equal copy of the tutorial tuning would not pass.
    EXPECT_EQ(&manager().Config(), content.tutorialConfig.get());
    EXPECT_EQ(level.BubblesCount(), 3u) << "one shot per forced colour";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);

    ASSERT_NE(engine.FindObjectOfType<Walls>(), nullptr);
    ASSERT_NE(manager().Shooter(), nullptr);
    EXPECT_EQ(manager().Shooter()->transform().position(), glm::vec3(0, -8.4f, 0));
    EXPECT_EQ(manager().Shooter()->transform().parent()->gameObject().name, "ShooterPoint");
    EXPECT_NE(engine.Find("ProjectilesBeingShotParent"), nullptr);
    ASSERT_NE(manager().CurrentPhase(), nullptr);
    EXPECT_EQ(manager().CurrentPhase()->transform().position(), glm::vec3(0.0f));

    // Identifiers in order of first appearance: the first formation's Blue, Red, Green, then Yellow.
    EXPECT_EQ(level.DistinctStartingColors, (std::vector<Color>{BLUE, RED, GREEN, YELLOW}));
    ASSERT_EQ(level.FinalDistinctDatas.size(), 4u);
    // A set of pointers drops duplicates, so four entries prove that four different data objects
    // are in use.
    const std::set<const BubbleData*> used({level.FinalDistinctDatas[0].get(), level.FinalDistinctDatas[1].get(),
                                            level.FinalDistinctDatas[2].get(), level.FinalDistinctDatas[3].get()});
    EXPECT_EQ(used.size(), 4u) << "no colour serves two identifiers";

    const auto bubbles = BubblesByPhase();
    // The count is asserted, not just expected, because the checks further down index this list up
    // to 4.
    ASSERT_EQ(bubbles.size(), 8u);
    for (const auto& [phaseIndex, bubble] : bubbles) {
        ASSERT_TRUE(bubble->Data()) << "every bubble is coloured";
        EXPECT_TRUE(used.count(bubble->Data().get()));
        EXPECT_EQ(bubble->gameObject().layer(), engine::Layers::AttachedBubbles);
        EXPECT_EQ(bubble->FormationAttachedTo().Get(),
                  bubble->transform().parent()->gameObject().GetComponent<BubbleFormation>());
        EXPECT_EQ(bubble->RendererCached()->material.color, bubble->Data()->Material().color);
    }
    // The Reds of both formations share their colour; Blue and Red differ.
    EXPECT_EQ(bubbles[1].second->Data(), bubbles[4].second->Data());
    // The fixed indices follow the order in which BubblesByPhase lists the bubbles; editing the
    // fixture's first level means working them out again.
    EXPECT_EQ(bubbles[0].second->Data(), bubbles[2].second->Data());
    EXPECT_NE(bubbles[0].second->Data(), bubbles[1].second->Data());
    for (auto* source : engine.FindObjectsOfType<SourceBubble>()) EXPECT_TRUE(source->FormationAttachedTo());

    // The colour pickers are gone after the first frame.
    Step();
    EXPECT_TRUE(engine.FindObjectsOfType<BubbleColorPicker>().empty());
}

TEST_F(GameManagerTest, PhasesStack22UnitsApartAndTheCameraGlidesDownOneSecondPerPhase) {
    // Each row gives the levels finished and the expected height of every phase, bottom first. The
    // number of heights also serves as the length of the glide in seconds.
    const struct {
        int32_t finished;
        std::vector<float> phaseHeights;
    } cases[] = {
        {0, {0}}, {1, {0, 22, 44, 66}}, {2, {0, 22, 44}},  // the last: the rotation level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.finished + 1));
        StartLevel(c.finished);
        std::vector<float> heights;
        for (auto* phase : engine.FindObjectsOfType<LevelPhase>()) heights.push_back(phase->transform().position().y);
        EXPECT_EQ(heights, c.phaseHeights);

        const float top = c.phaseHeights.back();
        // With 64 frames to the second, four phases take 4 * 64 = 256 frames. The test steps once,
        // then 128 times to look at the middle, then 129 times, which ends just past the glide.
        const float seconds = static_cast<float>(c.phaseHeights.size());
        // Tweens begin on the frame after they are made: the zero-length one lifts the camera to
        // the top, and the glide starts from there in the same step.
        Step();
        EXPECT_NEAR(cameraY(), top, 1.0f) << "the glide starts over the top phase";
        Step(static_cast<int>(seconds * 64) / 2);
        // A single phase has its top at 0, so the camera has no way to go and there is no halfway
        // height to check.
        if (top > 0) {
            EXPECT_LT(cameraY(), top);
            EXPECT_GT(cameraY(), 0.0f);
        }
        // The walls frame the view as it is drawn, in the middle of the glide too.
        EXPECT_FLOAT_EQ(engine.FindObjectOfType<Walls>()->transform().position().y, cameraY());
        Step(static_cast<int>(seconds * 64) / 2 + 1);
        EXPECT_FLOAT_EQ(cameraY(), 0.0f) << "and rests on the first phase";
    }
}

TEST_F(GameManagerTest, TheTuningInForceFollowsTheLevelNumber) {
    StartLevel(0);
    // The collect minimum tells the two tunings apart by value as well: 2 in the tutorial, 3 from
    // the normal configuration.
    EXPECT_EQ(manager().Config().MinBubblesForCollect(), 2u);
    StartLevel(1);
    EXPECT_EQ(&manager().Config(), content.config.get());
    EXPECT_EQ(manager().Config().MinBubblesForCollect(), 3u);
}

TEST_F(GameManagerTest, TildeReloadsTheLevelTheStoreSelectsAtNormalSpeed) {
    StartLevel(1);
    // The Ref turns false once its manager is destroyed, which is how the test sees that the scene
    // was rebuilt; a raw pointer would dangle here.
    engine::Ref<GameManager> first = GameManager::Instance;
    engine::Time::SetTimeScale(0.0f);  // as the settings panel pauses
    // Time scale and physics step are both zeroed, so the reload has to restore each of them and
    // not only the scale.
    engine::Time::SetFixedDeltaTime(0.0f);
    auto& input = engine.Service<engine::InputSystem>();
    input.PressKey(engine::KeyCode::BackQuote);
    Step();
    // The key is let go so that the second BackQuote further down is a new press.
    input.ReleaseKey(engine::KeyCode::BackQuote);
    Step();
    EXPECT_FALSE(first) << "the scene was rebuilt";
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(manager().Level().LevelAsInt, 2) << "the same level again";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(engine.FindObjectsOfType<LevelPhase>().size(), 4u) << "nothing of the old level is left";

    // Two levels finished selects level 3. Without this write the reload would build level 2
    // again, as it did above.
    GameData::SetLevelsFinished(2);  // as a win stores it
    input.PressKey(engine::KeyCode::BackQuote);
    Step(2);
    EXPECT_EQ(manager().Level().LevelAsInt, 3);
}

TEST_F(GameManagerTest, EachStartDrawsANewPairingFromTheSet) {
    // The vectors keep their order, so the same four colours dealt to other identifiers count as
    // another pairing. A fixed pairing would leave one entry after eight starts.
    std::set<std::vector<const BubbleData*>> pairings;
    for (int attempt = 0; attempt < 8; ++attempt) {
        StartLevel(0);
        std::vector<const BubbleData*> pairing;
        for (const auto& data : manager().Level().FinalDistinctDatas) pairing.push_back(data.get());
        pairings.insert(pairing);
    }
    EXPECT_GT(pairings.size(), 1u);
}

TEST_F(GameManagerTest, FormationsTurnInFromUpsideDownWithinTwoAndAHalfSeconds) {
    StartLevel(0);
    auto formations = engine.FindObjectsOfType<BubbleFormation>();
    ASSERT_FALSE(formations.empty());
    // The absolute value accepts a half turn reported as -180 as well as 180.
    for (auto* formation : formations) EXPECT_NEAR(std::abs(formation->transform().eulerAngles().z), 180.0f, 0.01f);
    Step(64 * 5 / 4);  // half-way through the turn: well on its way, not yet upright
    for (auto* formation : formations) {
        const float z = formation->transform().eulerAngles().z;
        // Folds the angle into its distance from upright, so 350 counts as 10 whichever way the
        // formation turns. The band is wide enough not to tie the test to one easing curve.
        EXPECT_GT(std::min(z, 360.0f - z), 20.0f);
        EXPECT_LT(std::min(z, 360.0f - z), 100.0f);
    }
    // 64 * 5 / 4 is 80 frames, or 1.25 seconds. The two halves and the extra frame make 161, one
    // more than the 160 frames of the full turn.
    Step(64 * 5 / 4 + 1);
    for (auto* formation : formations) {
        const float z = formation->transform().eulerAngles().z;
        EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 0.01f);
    }
}

TEST_F(GameManagerTest, TheMagazineDrawsEachColourOfThePhaseBeingPlayedEquallyOften) {
    StartLevel(1);  // level 2 uses four colours; its first phase holds three Reds and one Yellow
    ASSERT_EQ(manager().Level().FinalDistinctDatas.size(), 4u);
    const auto present = manager().CurrentPhase()->RemainingDistinctDatas();
    ASSERT_EQ(present.size(), 2u);
    std::map<const BubbleData*, int> drawn;
    // The map starts each new pointer at zero, so its size is also the number of different colours
    // drawn.
    for (int i = 0; i < 2000; ++i) ++drawn[manager().GetRandomBubbleData().get()];
    ASSERT_EQ(drawn.size(), 2u) << "only colours still present in the phase";
    // Equal odds give about 1000 each, while weighting by bubbles would give 1500 and 500. The
    // spread of 2000 even draws is about 22, so a margin of 100 leaves chance little room.
    for (const auto& data : present) EXPECT_NEAR(drawn[data.get()], 1000, 100) << "however many bubbles carry it";
}

TEST_F(GameManagerTest, APhaseWithoutBubblesHandsTheDrawOnToTheNextPhase) {
    StartLevel(2);  // the rotation level: a bare source, a phase of Red and Yellow, then four colours
    ASSERT_NE(manager().CurrentPhase(), nullptr);
    EXPECT_TRUE(manager().CurrentPhase()->RemainingBubbles().empty());
    EXPECT_TRUE(manager().CurrentPhase()->RemainingDistinctDatas().empty());
    const auto& datas = manager().Level().FinalDistinctDatas;
    ASSERT_EQ(datas.size(), 4u);
    // With two equally likely colours, 200 draws practically cannot miss one. A draw from the top
    // phase would bring in the other two colours and fail the comparison.
    std::set<const BubbleData*> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(manager().GetRandomBubbleData().get());
    // Red and Yellow are the first identifiers met in this level's templates.
    EXPECT_EQ(drawn, (std::set<const BubbleData*>{datas[0].get(), datas[1].get()}));
}

TEST_F(GameManagerTest, WithNoColourLeftInThisPhaseOrTheNextTheSetsFirstColourIsDrawn) {
    StartLevel(0);  // level 1: one phase
    for (auto* formation : engine.FindObjectsOfType<BubbleFormation>())
        for (Bubble* bubble : formation->RemainingBubbles()) engine.Destroy(bubble->gameObject());
    // The frame lets the destructions take effect before the phase is asked which colours remain.
    Step();
    ASSERT_NE(manager().CurrentPhase(), nullptr);
    ASSERT_TRUE(manager().CurrentPhase()->RemainingDistinctDatas().empty());
    // Repeating the draw shows that the fallback is fixed: a random pick from the set would soon
    // differ from its first entry.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(manager().GetRandomBubbleData(), content.bubbleSet->Bubbles().front());
}

TEST_F(GameManagerTest, WaitSpawnPrefabSpawnsAfterItsGameTimeAtTheTemplatesOwnPose) {
    StartLevel(0);
    engine::SceneObject& prefab = engine.CreateTemplate("Screen");
    prefab.transform().SetPosition({3.0f, -4.0f, 1.0f});
    prefab.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    // Find passes over the template, as the null check before the delay ends shows, so a hit means
    // the copy exists. The copy keeps the template's name.
    auto spawned = [&] { return engine.Find("Screen"); };
    manager().StartCoroutine(manager().Co_WaitSpawnPrefab(0.5f, prefab));
    engine::Time::SetTimeScale(0.5f);  // a second of frames is half a second of game time
    // At half speed a frame adds 1/128 second of game time. After 63 frames that is 0.492, short
    // of the 0.5 asked for; two more make 0.508.
    Step(63);
    EXPECT_EQ(spawned(), nullptr);
    Step(2);
    ASSERT_NE(spawned(), nullptr);
    EXPECT_EQ(spawned()->transform().parent(), nullptr);
    EXPECT_EQ(spawned()->transform().position(), glm::vec3(3.0f, -4.0f, 1.0f));
    EXPECT_NEAR(spawned()->transform().eulerAngles().z, 30.0f, 1e-3f);
}

}  // namespace

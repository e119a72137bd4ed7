#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "bubbles/BubbleColorPicker.h"
#include "data/GameData.h"
#include "levels/LevelsData.h"
#include "platform/Random.h"
#include "platform/storage/KeyValueStore.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using engine::Color;

const Color RED = BubbleColorPicker::Colors[0].second;
const Color BLUE = BubbleColorPicker::Colors[1].second;
const Color GREEN = BubbleColorPicker::Colors[2].second;

class LevelsDataTest : public testing_support::EngineFixture {
protected:
    LevelsDataTest() : folder(testing_support::MakeUniqueFolder("levels")) {
        engine.SetStore(std::make_unique<engine::KeyValueStore>(folder));
    }
    ~LevelsDataTest() override {
        engine.SetStore(nullptr);  // its writer finishes before the folder goes
        std::filesystem::remove_all(folder);
    }

    /// A catalogue whose records are told apart by their shot counts: initial level i has 100 + i,
    /// rotation entry j has 200 + j.
    static LevelsData Catalogue(size_t initial, size_t rotation) {
        LevelsData levels;
        for (size_t i = 0; i < initial; ++i)
            levels.initialLevels.emplace_back(100 + uint32_t(i), std::vector<engine::Ref<engine::SceneObject>>{});
        for (size_t j = 0; j < rotation; ++j)
            levels.mainRotation.emplace_back(200 + uint32_t(j), std::vector<engine::Ref<engine::SceneObject>>{});
        return levels;
    }

    std::filesystem::path folder;
};

TEST_F(LevelsDataTest, TheStoredCountSelectsInitialLevelsThenTheRotationInACycle) {
    const struct {
        size_t initial, rotation;
        int32_t finished;
        uint32_t expectedShots;
        int32_t expectedNumber;
    } cases[] = {
        {3, 4, 0, 100, 1},
        {3, 4, 2, 102, 3},
        {3, 4, 3, 200, 4},
        {3, 4, 6, 203, 7},
        // Past the last level the last third of the levels (rounded up) comes round, in order:
        // levels 5 to 7 here, never the opening levels nor the rotation's start.
        {3, 4, 7, 201, 8},
        {3, 4, 9, 203, 10},
        {3, 4, 10, 201, 11},
        {3, 57, 60, 237, 61},  // sixty levels: 61 plays 41, 80 plays 60, 81 plays 41 again
        {3, 57, 79, 256, 80},
        {3, 57, 80, 237, 81},
        {10, 2, 12, 200, 13},  // a third is more than the rotation holds: only the rotation comes round
        {10, 2, 13, 201, 14},
        {10, 2, 14, 200, 15},
        {3, 4, -3, 100, 1},  // a negative stored count reads as 0
        {1, 1, 5, 200, 6},
        {2, 0, 2, 100, 3},  // no rotation: the first initial level again, renumbered
        {2, 0, 9, 100, 10},
        // The largest stored count plays as the largest level number instead of overflowing.
        {3, 4, std::numeric_limits<int32_t>::max(), 203, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("N=" + std::to_string(c.initial) + " M=" + std::to_string(c.rotation) +
                     " finished=" + std::to_string(c.finished));
        LevelsData levels = Catalogue(c.initial, c.rotation);
        GameData::SetLevelsFinished(c.finished);
        const LevelInfo& chosen = levels.GetLevelInfo();
        EXPECT_EQ(chosen.bubblesCount, c.expectedShots);
        EXPECT_EQ(chosen.LevelAsInt, c.expectedNumber);
    }
}

TEST_F(LevelsDataTest, AForcedOrderAppliesToItsLevelNumberOnlyAndTheFirstEntryWins) {
    LevelsData levels = Catalogue(3, 2);
    levels.forcedBubblesLevels.emplace_back(7, std::vector<Color>{GREEN});
    levels.forcedBubblesLevels.emplace_back(5, std::vector<Color>{RED, BLUE});
    levels.forcedBubblesLevels.emplace_back(5, std::vector<Color>{GREEN, GREEN, GREEN});

    GameData::SetLevelsFinished(3);  // level 4: rotation entry 0, nothing forced
    EXPECT_TRUE(levels.GetLevelInfo().ForcedShooterBubbles.empty());

    GameData::SetLevelsFinished(4);  // level 5: rotation entry 1
    const LevelInfo& fifth = levels.GetLevelInfo();
    EXPECT_EQ(fifth.ForcedShooterBubbles, (std::vector<Color>{RED, BLUE}));
    EXPECT_EQ(fifth.BubblesCount(), 2u) << "one shot per forced colour";
    EXPECT_EQ(fifth.bubblesCount, 201u);
}

TEST_F(LevelsDataTest, ARecordPlayedUnderSeveralNumbersHasOnlyTheForcedOrderOfTheNumberPlayed) {
    LevelsData levels = Catalogue(1, 1);  // levels 2, 3, 4 ... all play rotation entry 0
    levels.forcedBubblesLevels.emplace_back(2, std::vector<Color>{RED, RED, BLUE});
    levels.forcedBubblesLevels.emplace_back(4, std::vector<Color>{GREEN});
    const struct {
        int32_t finished;
        std::vector<Color> expectedOrder;
        uint32_t expectedShots;
    } cases[] = {
        {1, {RED, RED, BLUE}, 3u},
        {2, {}, 200u},  // nothing forced: the authored shots (and bombs) again
        {3, {GREEN}, 1u},
        {1, {RED, RED, BLUE}, 3u},
        {4, {}, 200u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.finished + 1));
        GameData::SetLevelsFinished(c.finished);
        const LevelInfo& chosen = levels.GetLevelInfo();
        EXPECT_EQ(&chosen, &levels.mainRotation[0]);
        EXPECT_EQ(chosen.ForcedShooterBubbles, c.expectedOrder);
        EXPECT_EQ(chosen.BubblesCount(), c.expectedShots);
    }
}

TEST_F(LevelsDataTest, ALevelPlayedAgainPastTheLastDrawsOtherRandomNumbersThanTheFirstTime) {
    LevelsData levels = Catalogue(3, 4);  // levels 8 and 11 play level 5 again
    const auto drawsAfterLoading = [&](int32_t level) {
        engine.random().Seed(777);
        GameData::SetLevelsFinished(level - 1);
        levels.GetLevelInfo();
        std::vector<int> draws;
        for (int i = 0; i < 8; ++i) draws.push_back(engine::Random::Range(0, 1000000));
        return draws;
    };
    engine.random().Seed(777);
    std::vector<int> untouched;
    for (int i = 0; i < 8; ++i) untouched.push_back(engine::Random::Range(0, 1000000));

    // The catalogue's own levels leave the generator alone, so recorded plays still replay.
    EXPECT_EQ(drawsAfterLoading(5), untouched);
    EXPECT_EQ(drawsAfterLoading(1), untouched);
    const std::vector<int> eighth = drawsAfterLoading(8);
    EXPECT_NE(eighth, untouched);
    EXPECT_NE(drawsAfterLoading(11), eighth);
    EXPECT_EQ(drawsAfterLoading(8), eighth) << "one seed still replays a repeat exactly";
}

TEST_F(LevelsDataTest, LabelsNumberTheRotationAfterTheInitialLevels) {
    LevelsData levels = Catalogue(3, 2);
    levels.RefreshLabels();
    EXPECT_EQ(levels.initialLevels[0].levelTitleForInspector, "LEVEL 1");
    EXPECT_EQ(levels.initialLevels[2].levelTitleForInspector, "LEVEL 3");
    EXPECT_EQ(levels.mainRotation[0].levelTitleForInspector, "LEVEL 4");
    EXPECT_EQ(levels.mainRotation[1].levelTitleForInspector, "LEVEL 5");
}

}  // namespace

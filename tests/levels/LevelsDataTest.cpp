#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "bubbles/BubbleColorPicker.h"
#include "data/GameData.h"
#include "levels/LevelsData.h"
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
        {3, 4, 7, 200, 8},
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

TEST_F(LevelsDataTest, AnEmptyForcedOrderKeepsWhatTheRecordHadAndSoDoesAReuseWithoutOne) {
    LevelsData levels = Catalogue(1, 1);
    levels.forcedBubblesLevels.emplace_back(2, std::vector<Color>{RED, RED, BLUE});
    levels.forcedBubblesLevels.emplace_back(3, std::vector<Color>{});

    GameData::SetLevelsFinished(1);
    EXPECT_EQ(levels.GetLevelInfo().BubblesCount(), 3u);
    // Level 3 plays the same rotation record; its forced entry is empty, level 4 has none: both
    // keep the order the record received, and with it the shot count.
    for (int32_t finished : {2, 3}) {
        GameData::SetLevelsFinished(finished);
        const LevelInfo& reused = levels.GetLevelInfo();
        EXPECT_EQ(reused.LevelAsInt, finished + 1);
        EXPECT_EQ(reused.ForcedShooterBubbles, (std::vector<Color>{RED, RED, BLUE}));
        EXPECT_EQ(reused.BubblesCount(), 3u);
    }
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

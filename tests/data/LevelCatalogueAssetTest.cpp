#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/AssetLoader.h"

namespace {

// A level that only repeats another one's phases plays it again bit for bit but for the seed: a
// line copied in Levels.json and not changed is caught here.
TEST(ShippedCatalogueTest, NoTwoLevelsPlayTheSamePhases) {
    GameAssets assets;
    const std::string folder = (std::filesystem::path(BUBBLES_SOURCE_DIR) / "assets").string();
    ASSERT_EQ(AssetLoader::ErrorCount(AssetLoader::Load(folder, assets)), 0u);
    std::vector<LevelCatalogueAsset::Level> levels = assets.levels.initialLevels;
    levels.insert(levels.end(), assets.levels.mainRotation.begin(), assets.levels.mainRotation.end());
    std::map<std::vector<std::string>, size_t> firstWith;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto [first, inserted] = firstWith.emplace(levels[i].phases, i + 1);
        EXPECT_TRUE(inserted) << LevelCatalogueAsset::Label(i + 1) << " plays the phases of "
                              << LevelCatalogueAsset::Label(first->second);
    }
}

}  // namespace

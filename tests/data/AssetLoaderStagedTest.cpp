// The loader reading a folder with files staged in place of the ones on disk, as the editor checks
// a save before it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/AssetLoader.h"

namespace {

namespace fs = std::filesystem;

const fs::path MINIMAL = fs::path(BUBBLES_SOURCE_DIR) / "tests/fixtures/assets/minimal";

const char* const EXTRA = R"({ "bubbles": [ { "q": 1, "r": 1, "color": "Red" }, { "q": -1, "r": 2, "color": "Green" } ],
  "source": { "bubbles": [ { "radius": 1.2 } ], "star": {} } })";

std::string Lines(const std::vector<AssetProblem>& problems) {
    std::string lines;
    for (const AssetProblem& problem : problems) lines += problem.ToString() + "\n";
    return lines;
}

TEST(AssetLoaderStaged, ReadsStagedFilesInsteadOfTheDisk) {
    const std::string folder = MINIMAL.string();

    // A file taken away: the phase placing it no longer finds it.
    GameAssets removed;
    std::vector<AssetProblem> problems = AssetLoader::Load(folder, removed, {{"formations/pair.json", std::nullopt}});
    ASSERT_EQ(AssetLoader::ErrorCount(problems), 1u) << Lines(problems);
    EXPECT_EQ(problems[0].file, folder + "/phases/opening.json");
    EXPECT_EQ(problems[0].pointer, "/formations/0/formation");
    EXPECT_NE(problems[0].message.find("\"pair\" not found"), std::string::npos) << problems[0].message;

    // A new file, and a phase rewritten to place it: both read as if they were there.
    GameAssets added;
    problems = AssetLoader::Load(folder, added,
                                 {{"formations/extra.json", EXTRA},
                                  {"phases/opening.json", R"({ "formations": [ { "formation": "extra" } ] })"}});
    EXPECT_EQ(AssetLoader::ErrorCount(problems), 0u) << Lines(problems);
    ASSERT_EQ(added.phases.at("opening").formations.size(), 1u);
    EXPECT_EQ(added.phases.at("opening").formations[0].formation.name, "extra");
    EXPECT_FALSE(fs::exists(MINIMAL / "formations/extra.json"));

    // A staged text is held to its kind's size like a file.
    GameAssets large;
    problems = AssetLoader::Load(folder, large,
                                 {{"formations/pair.json", std::string(AssetLoader::MAX_FORMATION_BYTES + 1, ' ')}});
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, folder + "/formations/pair.json");
    EXPECT_NE(problems[0].message.find("too large"), std::string::npos) << problems[0].message;

    // Nothing staged: the folder as it is.
    GameAssets plain;
    EXPECT_TRUE(AssetLoader::Load(folder, plain, {}).empty());
}

}  // namespace

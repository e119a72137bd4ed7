// Every level the game ships is won by the strong bot within its own shots, for each of a few
// seeds: no change to the levels, their phases or formations, or the rules can ship a level that
// cannot be won. The levels are shared out over several tests so they run side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AssetLoader.h"
#include "platform/storage/KeyValueStore.h"
#include "playtest/Playthrough.h"
#include "support/GameFixture.h"
#include "support/ShootingFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace testing_support;

/// Sized for a two-core machine: every level's plays together stay well under two minutes there.
/// Under the sanitizers, which play several times slower, one seed a level still runs every path
/// the three do.
constexpr int Shares = 10;
#ifdef BUBBLES_SANITIZED
constexpr uint32_t Seeds = 1;
#else
constexpr uint32_t Seeds = 3;
#endif

GameAssets Load(const std::string& folder) {
    GameAssets assets;
    for (const AssetProblem& problem : AssetLoader::Load(folder, assets))
        if (!problem.warning) ADD_FAILURE() << problem.ToString();
    return assets;
}

int32_t LevelCount(const GameAssets& assets) {
    return static_cast<int32_t>(assets.levels.initialLevels.size() + assets.levels.mainRotation.size());
}

/// Each play of `levels` over the seeds that the strong bot does not win, said as a designer
/// would look into it.
std::vector<std::string> Unwon(const GameAssets& assets, const std::vector<int32_t>& levels) {
    std::vector<std::string> unwon;
    const std::filesystem::path folder = MakeUniqueFolder("playtest");
    for (int32_t level : levels)
        for (uint32_t seed = 1; seed <= Seeds; ++seed) {
            std::filesystem::remove_all(folder);
            const playtest::PlayRecord play = playtest::Playthrough::Play(
                assets, level, playtest::Strategy{}, seed, std::make_unique<engine::KeyValueStore>(folder));
            if (play.won) continue;
            unwon.push_back("level " + std::to_string(level) + ", seed " + std::to_string(seed) + ": " +
                            (play.softLock ? "never ended" : "lost") + " with " + std::to_string(play.phasesCleared) +
                            " of " + std::to_string(play.phases) + " phases cleared after " +
                            std::to_string(play.shots) + " of " + std::to_string(play.shotsAllowed) +
                            " shots (bubbles-playtest --levels " + std::to_string(level) +
                            " --strategies strong --first-seed " + std::to_string(seed) + " --seeds 1 plays it again)");
        }
    std::filesystem::remove_all(folder);
    return unwon;
}

class ShippedLevelsTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelsTest, EveryLevelIsWonByTheStrongBotWithinItsShots) {
    const GameAssets assets = Load(ShippedAssets());
    std::vector<int32_t> levels;
    for (int32_t level = 1 + GetParam(); level <= LevelCount(assets); level += Shares) levels.push_back(level);
    ASSERT_FALSE(levels.empty() && GetParam() == 0) << "the catalogue has no level";
    const std::vector<std::string> unwon = Unwon(assets, levels);
    for (const std::string& play : unwon) ADD_FAILURE() << play;
}

INSTANTIATE_TEST_SUITE_P(Shares, ShippedLevelsTest, ::testing::Range(0, Shares));

// The check above catches a level left with too few shots: here the first level of two phases or
// more, not a forced-colour one (that gets a shot per forced colour), keeps a single shot.
TEST(ShippedLevelsCheckTest, ALevelWithOneShotForSeveralPhasesIsCaught) {
    nlohmann::json catalogue;
    std::ifstream(ShippedAssets() + "/levels/Levels.json") >> catalogue;
    std::vector<int32_t> forced;
    for (const auto& entry : catalogue.value("forcedBubblesLevels", nlohmann::json::array()))
        forced.push_back(entry.at("levelToForce").get<int32_t>());
    int32_t level = 0;
    int32_t number = 0;
    for (const char* list : {"initialLevels", "mainRotation"})
        for (auto& entry : catalogue[list]) {
            ++number;
            if (level == 0 && entry.at("phasesPrefabs").size() >= 2 &&
                std::find(forced.begin(), forced.end(), number) == forced.end()) {
                entry["bubblesCount"] = 1;
                level = number;
            }
        }
    ASSERT_NE(level, 0) << "the shipped catalogue has no level of several phases to spoil";
    const AssetVariant spoilt(
        ShippedAssets(), "levels/Levels.json",
        {{"initialLevels", catalogue["initialLevels"]}, {"mainRotation", catalogue["mainRotation"]}});

    const std::vector<std::string> unwon = Unwon(Load(spoilt.path()), {level});
    ASSERT_EQ(unwon.size(), Seeds);
    EXPECT_NE(unwon.front().find("level " + std::to_string(level) + ", seed 1: lost with"), std::string::npos)
        << unwon.front();
}

}  // namespace

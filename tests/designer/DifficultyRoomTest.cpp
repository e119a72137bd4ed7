// The level's shots weighed against the strong bot's median, and figures older than the level's
// last save told as such, from real files with their times set.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "designer/DifficultyFigures.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(DifficultyRoomTest, TheShotsAreWeighedAgainstTheStrongBotsMedian) {
    using Row = DifficultyFigures::Row;
    struct Case {
        std::vector<Row> rows;
        uint32_t shots;
        std::optional<std::string> room;
    };
    const Row strong{"strong", "30", "1.0", "10", "8.0", "30"}, random{"random", "30", "0.9", "10", "2.0", "27"};
    const std::vector<Case> cases = {
        {{random, strong}, 26, "allowed / median 3.3 (26 / 8)"},  // the strong row, wherever it stands
        {{{"strong", "30", "1.0", "10", "7.5", "30"}}, 10, "allowed / median 1.3 (10 / 7.5)"},
        {{random}, 26, std::nullopt},                                  // no strong bot played
        {{{"strong", "0", "0", "10", "n/a", "0"}}, 26, std::nullopt},  // no median
        {{{"strong", "30", "0", "10", "0", "0"}}, 26, std::nullopt},   // nothing to divide by
    };
    for (const Case& c : cases) EXPECT_EQ(DifficultyFigures::Room(c.rows, c.shots), c.room) << c.shots;
}

TEST(DifficultyRoomTest, FiguresWrittenBeforeTheCataloguesLastSaveSaySo) {
    const fs::path root = testing_support::MakeUniqueFolder("room");
    fs::create_directories(root / "assets" / "levels");
    fs::create_directories(root / "docs");
    const fs::path figures = root / "docs" / "levels.csv", catalogue = root / "assets" / "levels" / "Levels.json";
    std::ofstream(figures) << "level,strategy,plays,wins,win_rate,shots_allowed,median_shots\n"
                              "2,strong,30,30,1.0,20,8.0\n";
    std::ofstream(catalogue) << "{}";
    const auto now = fs::last_write_time(catalogue);
    const DifficultyFigures::LevelNow level{26, catalogue.string()};
    struct Case {
        const char* when;
        fs::file_time_type figuresTime;
        bool older;
    };
    const Case cases[] = {
        {"figures after the save", now + std::chrono::minutes(5), false},
        {"figures before the save", now - std::chrono::minutes(5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        fs::last_write_time(figures, c.figuresTime);
        const auto lines = DifficultyFigures::Describe((root / "assets").string(), 2, level);
        ASSERT_EQ(lines.size(), 2u);
        const std::string room = "allowed / median 3.3 (26 / 8)";
        EXPECT_EQ(lines[0], c.older ? room + " (older than this level's last change)" : room);
        EXPECT_EQ(lines[1], "strong wins 30 of 30 (100 %), median 8 of 20 shots");
    }
    // Without the catalogue to compare with, nothing is claimed about the figures' age.
    const auto alone = DifficultyFigures::Describe((root / "assets").string(), 2,
                                                   DifficultyFigures::LevelNow{26, (root / "missing.json").string()});
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(alone[0], "allowed / median 3.3 (26 / 8)");
    fs::remove_all(root);
}

}  // namespace

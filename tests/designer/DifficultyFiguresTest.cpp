/*
 * Checks how a level's rows are picked out of the figures CSV and turned into sentences for the
 * designer. Parse and Line are tested on text and rows held in memory. The view test then drives
 * the real editor, where Describe reads the file from the docs folder beside the assets.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "designer/DifficultyFigures.h"
#include "designer/EditorFixture.h"

namespace {

using testing_support::EditorFixture;

// Level 11 begins with the same digit as level 1, and its row alone ends in CRLF, so a prefix
// match or a stray carriage return would show.
const std::string CSV =
    "level,strategy,plays,wins,win_rate,shots_allowed,median_shots,frames\n"
    "1,strong,30,30,1.0000,10,3.0,8550\n"
    "11,strong,30,28,0.9333,30,12.0,9000\r\n"
    "1,random,30,29,0.9667,10,5.0,15657\n";

TEST(DifficultyFiguresTest, ALevelsRowsAreFoundByTheirColumnsNames) {
    struct Case {
        std::string text;
        size_t level;
        size_t rows;
        bool readable;
    };
    // A level without rows is a readable file with an empty result; missing columns or an empty
    // text give no result and a reason.
    const std::vector<Case> cases = {
        {CSV, 1, 2, true},                     // level 1, not level 11
        {CSV, 11, 1, true},                    // a CRLF line
        {CSV, 3, 0, true},                     // not played
        {"level,plays\n1,30\n", 1, 0, false},  // columns missing
        {"", 1, 0, false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto rows = DifficultyFigures::Parse(c.text, c.level, why);
        EXPECT_EQ(rows.has_value(), c.readable) << c.text;
        if (rows) {
            EXPECT_EQ(rows->size(), c.rows) << c.text;
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    const auto rows = DifficultyFigures::Parse(CSV, 11, why);
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->front().winRate, "0.9333");
    EXPECT_EQ(rows->front().medianShots, "12.0");
    EXPECT_EQ(DifficultyFigures::FileFor("/a/b/assets/"), "/a/b/docs/levels.csv");
}

// A row reads as a designer says it: counts and a percentage, whole shots without ".0"; a file
// without a wins column has them told from the rate.
TEST(DifficultyFiguresTest, ARowReadsAsWinsOfPlaysAndShots) {
    struct Case {
        DifficultyFigures::Row row;
        const char* line;
    };
    // With the last field empty the wins come from the rate: 0.5000 of 20 plays is 10. With 0
    // plays the percentage is dropped.
    const std::vector<Case> cases = {
        {{"strong", "30", "0.9333", "30", "12.0", "28"}, "strong wins 28 of 30 (93 %), median 12 of 30 shots"},
        {{"random", "20", "0.5000", "10", "7.5", ""}, "random wins 10 of 20 (50 %), median 7.5 of 10 shots"},
        {{"weak", "0", "0", "10", "n/a", "0"}, "weak wins 0 of 0 plays, median n/a of 10 shots"},
    };
    for (const Case& c : cases) EXPECT_EQ(DifficultyFigures::Line(c.row), c.line);
}

class DifficultyFiguresViewTest : public EditorFixture {};

// Shown on demand in the level view, from the file beside the asset folder; without it, saying so.
TEST_F(DifficultyFiguresViewTest, TheLevelViewShowsThemWhenAsked) {
    // Control+3 brings up the view in which the level buttons can be clicked.
    Key(static_cast<engine::KeyCode>('3'), true);
    ClickElement("Button LEVEL 1");
    EXPECT_EQ(DifficultyFigures::Describe(assets, 1).size(), 1u) << "no file: one line saying so";
    std::filesystem::create_directories(root / "docs");
    std::ofstream(root / "docs" / "levels.csv") << CSV;
    ClickElement("Button Difficulty figures");
    // Holds an index from zero, while Describe takes the level's number from one.
    EXPECT_EQ(Session().figuresShown, size_t{0});
    const auto lines = DifficultyFigures::Describe(assets, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "strong wins 30 of 30 (100 %), median 3 of 10 shots");
    EXPECT_EQ(lines[1], "random wins 29 of 30 (97 %), median 5 of 10 shots");
    KeepPicture("editor-level-figures");
}

}  // namespace

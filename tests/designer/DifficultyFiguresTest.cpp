#include <gtest/gtest.h>

#include <fstream>

#include "designer/DifficultyFigures.h"
#include "designer/EditorFixture.h"

namespace {

using testing_support::EditorFixture;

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

class DifficultyFiguresViewTest : public EditorFixture {};

// Shown on demand in the level view, from the file beside the asset folder; without it, saying so.
TEST_F(DifficultyFiguresViewTest, TheLevelViewShowsThemWhenAsked) {
    Key(static_cast<engine::KeyCode>('3'), true);
    ClickElement("Button LEVEL 1");
    EXPECT_EQ(DifficultyFigures::Describe(assets, 1).size(), 1u) << "no file: one line saying so";
    std::filesystem::create_directories(root / "docs");
    std::ofstream(root / "docs" / "levels.csv") << CSV;
    ClickElement("Button Difficulty figures");
    EXPECT_EQ(Session().figuresShown, size_t{0});
    const auto lines = DifficultyFigures::Describe(assets, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("strong: wins 1.0000 of 30 plays, median 3.0 shots of 10"), std::string::npos);
    KeepPicture("editor-level-figures");
}

}  // namespace

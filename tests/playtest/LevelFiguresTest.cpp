/*
 * Checks how single play records are boiled down to figures per level and strategy. Hand-made
 * records go through Summarise, and the medians, rates and ratios that come out are compared with
 * values worked out by hand. The last figures also go through Csv, which has to cope with a ratio
 * that is absent.
 */
#include "playtest/LevelFigures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using playtest::LevelFigures;
using playtest::PlayRecord;
using playtest::Strategy;

PlayRecord Play(int32_t level, Strategy::Kind kind, bool won, uint32_t shots, float seconds, uint32_t reached = 1,
                uint32_t firstShot = 0) {
    PlayRecord r;
    r.level = level;
    r.strategy.kind = kind;
    r.won = won;
    r.shotsAllowed = 20;
    r.shots = shots;
    r.seconds = seconds;
    r.phasesReached = reached;
    r.phasesClearedByFirstShot = firstShot;
    return r;
}

TEST(LevelFiguresTest, MedianOfOddAndEvenCounts) {
    EXPECT_EQ(LevelFigures::Median({}), 0.0f);
    EXPECT_EQ(LevelFigures::Median({7.0f}), 7.0f);
    EXPECT_EQ(LevelFigures::Median({9.0f, 1.0f, 4.0f}), 4.0f);
    // Sorted, the values are 1, 4, 6, 9; an even count takes the mean of the middle two, (4 + 6) /
    // 2 = 5.
    EXPECT_EQ(LevelFigures::Median({9.0f, 1.0f, 4.0f, 6.0f}), 5.0f);
}

// Per level and strategy, in the order asked for; the shots ratio of every strategy is the
// level's shots over the strong bot's median on that level.
TEST(LevelFiguresTest, SummarisesEachLevelAndStrategyAgainstTheStrongMedian) {
    using K = Strategy::Kind;
    // Levels and strategies are deliberately mixed, with level 2 first, so the order of the
    // figures cannot come from the order of the records.
    const std::vector<PlayRecord> records = {
        Play(2, K::Casual, false, 20, 30.0f, 2, 0), Play(1, K::Strong, true, 4, 5.0f, 1, 1),
        Play(1, K::Strong, true, 6, 9.0f, 1, 0),    Play(1, K::Casual, true, 10, 12.0f, 1, 0),
        Play(1, K::Strong, false, 20, 20.0f, 1, 0), Play(1, K::Casual, false, 20, 25.0f, 1, 1),
    };
    const std::vector<LevelFigures> figures =
        LevelFigures::Summarise(records, {Strategy{K::Strong}, Strategy{K::Casual}});
    // Two levels by two strategies would make four; level 2 has no strong play, and that pair gets
    // no entry.
    ASSERT_EQ(figures.size(), 3u);

    const LevelFigures& strong = figures[0];
    EXPECT_EQ(strong.level, 1);
    EXPECT_EQ(strong.strategy.kind, K::Strong);
    EXPECT_EQ(strong.plays, 3u);
    EXPECT_EQ(strong.wins, 2u);
    EXPECT_EQ(strong.medianShots, 6.0f);
    EXPECT_EQ(strong.medianSeconds, 9.0f);
    ASSERT_TRUE(strong.shotsOverStrong);
    EXPECT_FLOAT_EQ(*strong.shotsOverStrong, 20.0f / 6.0f);
    EXPECT_FLOAT_EQ(strong.FirstShotShare(), 1.0f / 3.0f);

    const LevelFigures& casual = figures[1];
    EXPECT_EQ(casual.strategy.kind, K::Casual);
    EXPECT_EQ(casual.medianShots, 15.0f);
    EXPECT_FLOAT_EQ(casual.WinRate(), 0.5f);
    ASSERT_TRUE(casual.shotsOverStrong);
    // Divides by the strong median of 6, not by the casual median of 15.
    EXPECT_FLOAT_EQ(*casual.shotsOverStrong, 20.0f / 6.0f);

    // No strong plays of level 2: no ratio to give.
    EXPECT_EQ(figures[2].level, 2);
    EXPECT_FALSE(figures[2].shotsOverStrong);
    // The empty field between 20.0 and 30.00 is the absent ratio.
    EXPECT_NE(LevelFigures::Csv(figures).find("\n2,casual,1,0,0.0000,20,20.0,,30.00,2,0,0.0000,0,0,0,0,0\n"),
              std::string::npos)
        << LevelFigures::Csv(figures);
}

}  // namespace

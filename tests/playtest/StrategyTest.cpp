/*
 * Checks the text form of a strategy in both directions. Accepted texts are parsed, compared by
 * kind and noise, then named and parsed again; refused texts must yield no strategy and a message
 * that quotes them.
 */
#include "playtest/Strategy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using playtest::Strategy;

struct Named {
    const char* text;
    Strategy::Kind kind;
    float noise;
    const char* name;  // what it reads back as
};

TEST(StrategyTest, ReadsEveryStrategyAndNamesItAsItReads) {
    for (const Named& c : {Named{"strong", Strategy::Kind::Strong, 0.5f, "strong"},
                           Named{"casual", Strategy::Kind::Casual, 0.5f, "casual"},
                           Named{"random", Strategy::Kind::Random, 0.5f, "random"},
                           Named{"noisy", Strategy::Kind::Noisy, 0.5f, "noisy:0.5"},
                           Named{"noisy:2.25", Strategy::Kind::Noisy, 2.25f, "noisy:2.25"},
                           Named{"noisy:0", Strategy::Kind::Noisy, 0.0f, "noisy:0"}}) {
        SCOPED_TRACE(c.text);
        const auto strategy = Strategy::Parse(c.text);
        ASSERT_TRUE(strategy);
        EXPECT_EQ(strategy->kind, c.kind);
        // Exact comparison works because 0.5, 2.25 and 0 have exact binary forms.
        EXPECT_EQ(strategy->noiseDegrees, c.noise);
        EXPECT_EQ(strategy->Name(), c.name);
        // A bare "noisy" is named "noisy:0.5", so the name spells out the default and still parses
        // to an equal strategy.
        EXPECT_EQ(Strategy::Parse(strategy->Name()), strategy);
    }
}

TEST(StrategyTest, RefusesAnythingElseSayingWhatIsExpected) {
    // Matching is exact: a capital, a trailing space or characters after the number are enough to
    // be refused.
    for (const char* text :
         {"", "Strong", "strong ", "noisy:", "noisy:-1", "noisy:46", "noisy:1x", "noisy:nan", "aimbot"}) {
        SCOPED_TRACE(text);
        std::string why;
        EXPECT_FALSE(Strategy::Parse(text, &why));
        EXPECT_NE(why.find("'" + std::string(text) + "'"), std::string::npos) << why;
    }
}

}  // namespace

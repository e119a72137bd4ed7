// The shared generator: ranges and replay by seed.
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

class RandomTest : public EngineFixture {};

TEST_F(RandomTest, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(4, 7);
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 7);
        ++seen[v - 4];
    }
    // With 3000 draws over three values each is expected about 1000 times; 800 leaves room for
    // chance.
    for (int count : seen) EXPECT_GT(count, 800);
    // An empty or reversed range returns its lower argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The width of this range does not fit in a signed 32-bit integer.
    EXPECT_GE(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST_F(RandomTest, FloatRangeIsClosed) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Each outer hundredth is 0.5% of the range, about 100 of the 20000 draws, so both ends are
    // certain to be approached in practice.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST_F(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::InitState(99);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(99);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
}

TEST_F(RandomTest, FrameTimeIsCappedAndScaled) {
    Time::SetTimeScale(2.0f);
    engine.Frame(1.0f);
    // The one-second frame is cut to a third of a second and then doubled by the time scale. The
    // unscaled and real-time clocks keep the full second.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

}  // namespace

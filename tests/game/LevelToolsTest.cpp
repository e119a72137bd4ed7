// The speed control, on the real "Level" scene.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "shooter/TimeManager.h"
#include "support/GameFixture.h"

namespace {

class LevelToolsTest : public testing_support::GameFixture {
protected:
    LevelToolsTest() : GameFixture(testing_support::FixtureAssets("minimal")) {}
};

TEST_F(LevelToolsTest, TheTimeScaleCarriesThePhysicsStepWithIt) {
    StartLevel(0);
    // Zero is the paused case, where neither the clock nor the physics step may advance. At 2 the
    // step becomes 0.04 and one frame adds 2 * DT. The closing 1 leaves time at normal speed.
    for (float scale : {0.0f, 0.25f, 2.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        TimeManager::SetTimeScale(scale);
        const float before = engine::Time::time();
        Step();
        EXPECT_EQ(engine::Time::timeScale(), scale);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), scale * 0.02f);
        EXPECT_FLOAT_EQ(engine::Time::time() - before, scale * DT);
    }
}

}  // namespace

// The timed self-removal: counted in game time from the component's first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bubbles/DestroySelfAfter.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class DestroySelfAfterTest : public testing_support::EngineFixture {
protected:
    /// Frames from the one in which `object` had its first frame until the one at whose end it went.
    int FramesToGo(const Ref<SceneObject>& object, int limit = 2000) {
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (!object) return frames;
        }
        return -1;
    }
};

TEST_F(DestroySelfAfterTest, TheLifetimeCountsFromTheFirstFrameNotFromTheMaking) {
    struct Case {
        const char* name;
        float seconds;
        int idleFrames;  ///< frames the object spends inactive after it is made
    };
    const Case cases[] = {
        {"three seconds, at once", 3.0f, 0},
        {"half a second, at once", 0.5f, 0},
        {"three seconds, switched on two seconds later", 3.0f, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = Make("Timed");
        object.AddComponent<DestroySelfAfter>().seconds = c.seconds;
        Ref<SceneObject> ref = object;
        if (c.idleFrames > 0) {
            object.SetActive(false);
            Step(c.idleFrames);
            ASSERT_TRUE(ref);
            object.SetActive(true);
        }
        // Its first frame is the next one; it goes at the end of the frame `seconds` after that.
        const int expected = static_cast<int>(std::lround(c.seconds / DT)) + 1;
        EXPECT_EQ(FramesToGo(ref), expected);
    }
}

TEST_F(DestroySelfAfterTest, TheWaitStandsStillWhileTheGameIsPaused) {
    SceneObject& object = Make("Timed");
    object.AddComponent<DestroySelfAfter>().seconds = 1.0f;
    Ref<SceneObject> ref = object;
    Step(33);  // its first frame and half a second
    engine.time().timeScale = 0.0f;
    Step(640);
    ASSERT_TRUE(ref) << "ten paused seconds do not count";
    engine.time().timeScale = 1.0f;
    EXPECT_EQ(FramesToGo(ref), 32) << "the other half second";
}

}  // namespace

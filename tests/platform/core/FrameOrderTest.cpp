// The order of one frame, with the platform stages filled by recording hooks.
#include <gmock/gmock.h>

#include "platform/coroutine/Coroutine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineFixture;

namespace {

// Records stage hooks and component callbacks in one journal and compares the whole sequence, so a
// stage that moves, repeats or drops out changes the list. The component writes through a raw log
// pointer, which a test must set after adding it and before the first Step, because Start already
// writes there. Start also schedules a zero-delay call and a coroutine, which shows in which frame
// deferred work falls due.
class Everything : public Behaviour<Everything> {
public:
    std::vector<std::string>* log = nullptr;
    void Start() override {
        log->push_back("Start");
        Invoke([this] { log->push_back("delayed call"); }, 0.0f);
        StartCoroutine(Co_Wait());
    }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
    Coroutine Co_Wait() {
        co_await NextFrame{};
        log->push_back("coroutine");
    }
};

class FrameOrderTest : public EngineFixture {};

TEST_F(FrameOrderTest, StagesRunInTheirPlace) {
    engine.AddHook(FrameStage::Input, [this] { journal.push_back("input"); });
    engine.AddHook(FrameStage::Physics, [this] { journal.push_back("physics"); });
    // Two hooks share this stage and run in the order they were added, so swapping these lines
    // would swap "tweens" and "animators" in the expected list.
    engine.AddHook(FrameStage::Animate, [this] { journal.push_back("tweens"); });
    engine.AddHook(FrameStage::Animate, [this] { journal.push_back("animators"); });
    engine.AddHook(FrameStage::Render, [this] { journal.push_back("render"); });
    Everything& e = Make("e").AddComponent<Everything>();
    e.log = &journal;

    Step();
    EXPECT_THAT(journal,
                ElementsAre("input", "Start", "physics", "Update", "tweens", "animators", "LateUpdate", "render"));
    journal.clear();
    Destroy(e.gameObject(), 0.0f);
    Step();
    // Timers scheduled during Start (frame 1) come due in frame 2, after Update; the object marked
    // before the frame gets none of its callbacks but its teardown, after the render.
    EXPECT_THAT(journal, ElementsAre("input", "physics", "tweens", "animators", "render", "OnDestroy"));
}

TEST_F(FrameOrderTest, TimersScheduledInStartRunNextFrameAfterUpdate) {
    Everything& e = Make("e").AddComponent<Everything>();
    e.log = &journal;
    Step(2);
    EXPECT_THAT(journal,
                ElementsAre("Start", "Update", "LateUpdate", "Update", "delayed call", "coroutine", "LateUpdate"));
}

TEST_F(FrameOrderTest, RemovedHookNoLongerRuns) {
    int runs = 0;
    int id = engine.AddHook(FrameStage::Render, [&] { ++runs; });
    Step();
    // The first Step brought the count to 1; a hook that outlived its removal would make it 2 in
    // the next.
    engine.RemoveHook(id);
    Step();
    EXPECT_EQ(runs, 1);
}

}  // namespace

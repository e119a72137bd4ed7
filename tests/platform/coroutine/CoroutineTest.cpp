// Coroutines and delayed calls: first step inline, scaled time, ownership.
#include <gmock/gmock.h>

#include "platform/Log.h"
#include "platform/coroutine/Coroutine.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::EngineFixture;

namespace {

// Runs coroutines and delayed calls one frame at a time and reads the effects from a log or a
// counter. Sequencer supplies the coroutine bodies; the fixture's MakeSequencer puts one on a new
// scene object and points it at the shared journal, which has to happen before StartCoroutine
// because a body's first step writes at once. Step then advances whole frames of 1/64 s, so each
// expected count follows from the frames run. The owner cases end the same endless coroutine in
// different ways, and the last test lets a coroutine destroy its own object.
class Sequencer : public Behaviour<Sequencer> {
public:
    std::vector<std::string>* log = nullptr;

    Coroutine Co_Steps(float wait) {
        log->push_back("first");
        co_await WaitForSeconds{wait};
        log->push_back("after wait @" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log->push_back("next frame @" + std::to_string(Time::frameCount()));
    }
    // Counts before it waits, so the total is one for the start plus one for each frame it resumed
    // in: two frames give 3.
    Coroutine Co_Forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    // The wait comes first so that the throw happens inside a later frame and not inside
    // StartCoroutine.
    Coroutine Co_Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class CoroutineTest : public EngineFixture {
protected:
    Sequencer& MakeSequencer(const std::string& name = "seq") {
        Sequencer& s = Make(name).AddComponent<Sequencer>();
        s.log = &journal;
        return s;
    }
};

TEST_F(CoroutineTest, FirstStepRunsInsideStartCoroutineThenResumesWhenTheTimeHasElapsed) {
    Sequencer& s = MakeSequencer();
    s.StartCoroutine(s.Co_Steps(0.25f));  // 16 frames of 1/64 s
    EXPECT_THAT(journal, ElementsAre("first"));
    // 15/64 s is about 0.234 s, still short of 0.25.
    Step(15);
    EXPECT_EQ(journal.size(), 1u);
    Step();  // frame 16, time = 0.25
    Step();
    EXPECT_THAT(journal, ElementsAre("first", "after wait @16", "next frame @17"));
}

TEST_F(CoroutineTest, WaitCountsScaledTimeAndStandsStillAtTimeScaleZero) {
    Sequencer& s = MakeSequencer();
    Time::SetTimeScale(0.5f);
    s.StartCoroutine(s.Co_Steps(0.25f));
    // At half speed a frame adds 1/128 s, so 0.25 s takes 32 frames; these 31 stop one short.
    Step(31);
    EXPECT_EQ(journal.size(), 1u);
    Time::SetTimeScale(0.0f);
    // At full speed 100 frames would be over 1.5 s, far past the wait, so an unchanged journal
    // shows that the clock stood still.
    Step(100);
    EXPECT_EQ(journal.size(), 1u);
    Time::SetTimeScale(0.5f);
    Step();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(CoroutineTest, ZeroWaitResumesNextFrameNotTheSameOne) {
    Sequencer& s = MakeSequencer();
    s.StartCoroutine(s.Co_Steps(0.0f));
    EXPECT_EQ(journal.size(), 1u);
    Step();
    EXPECT_EQ(journal.size(), 2u);
}

struct OwnerCase {
    // Also becomes the test's name suffix, so it must be unique and made of characters GoogleTest
    // accepts.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*act)(Sequencer&);
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class CoroutineOwnerTest : public CoroutineTest, public testing::WithParamInterface<OwnerCase> {};

TEST_P(CoroutineOwnerTest, CoroutineOfAGoneOwnerNeverResumes) {
    Sequencer& s = MakeSequencer();
    int count = 0;
    s.StartCoroutine(s.Co_Forever(&count));
    Step(2);
    ASSERT_EQ(count, 3);
    // The act may destroy the component, so s must not be used after this; the local count is all
    // that is read.
    GetParam().act(s);
    Step(5);
    EXPECT_EQ(count, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, CoroutineOwnerTest,
    testing::Values(OwnerCase{"DestroyedComponent", [](Sequencer& s) { Destroy(s); }},
                    OwnerCase{"DestroyedObject", [](Sequencer& s) { Destroy(s.gameObject()); }},
                    OwnerCase{"DeactivatedObject", [](Sequencer& s) { s.gameObject().SetActive(false); }},
                    OwnerCase{"DeactivatedParent",
                              [](Sequencer& s) {
                                  SceneObject& parent = s.gameObject().engine().CreateObject("parent");
                                  s.transform().SetParent(&parent.transform());
                                  // Deactivates just the parent: the child is stopped through the
                                  // hierarchy, without a SetActive call of its own.
                                  parent.SetActive(false);
                              }},
                    OwnerCase{"Stopped", [](Sequencer& s) { s.StopAllCoroutines(); }}),
    [](const testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST_F(CoroutineTest, DisablingTheComponentAloneDoesNotStopItsCoroutines) {
    Sequencer& s = MakeSequencer();
    int count = 0;
    s.StartCoroutine(s.Co_Forever(&count));
    s.SetEnabled(false);
    Step(3);
    // One inline step plus three frames, unlike the deactivated object above.
    EXPECT_EQ(count, 4);
}

TEST_F(CoroutineTest, InvokeRunsOnceAfterItsDelayAndDiesWithItsOwner) {
    Sequencer& a = MakeSequencer("a");
    Sequencer& b = MakeSequencer("b");
    int ranA = 0, ranB = 0;
    a.Invoke([&] { ++ranA; }, 0.5f);
    b.Invoke([&] { ++ranB; }, 0.5f);
    Step(31);
    EXPECT_EQ(ranA, 0);
    // Due in frame 32, so b goes one frame before its call would run.
    Destroy(b.gameObject());
    // Runs to frame 71, past frame 64 where a repeating call would have fired again.
    Step(40);
    EXPECT_EQ(ranA, 1);
    EXPECT_EQ(ranB, 0);
}

TEST_F(CoroutineTest, DueTimersRunEarliestFirst) {
    Sequencer& s = MakeSequencer();
    s.Invoke([&] { journal.push_back("late"); }, 0.1f);
    s.Invoke([&] { journal.push_back("early"); }, 0.05f);
    Step(10);
    EXPECT_THAT(journal, ElementsAre("early", "late"));
}

TEST_F(CoroutineTest, AnExceptionInsideACoroutineReachesTheFrame) {
    Sequencer& s = MakeSequencer();
    auto previous = Log::SetSink([](LogLevel, std::string_view) {});
    s.StartCoroutine(s.Co_Throws());
    EXPECT_THROW(Step(), std::runtime_error);
    // Put back before the next frames, so the silent sink covers just the expected failure.
    Log::SetSink(std::move(previous));
    EXPECT_NO_THROW(Step(2));
}

TEST_F(CoroutineTest, CoroutineThatDestroysItsOwnObjectEndsCleanly) {
    // Notes when the coroutine's frame is torn down, with the locals it holds.
    struct FrameGuard {
        int* destroyed;
        ~FrameGuard() { ++*destroyed; }
    };
    struct SelfDestroyer : Behaviour<SelfDestroyer> {
        int* steps = nullptr;
        int* framesDestroyed = nullptr;
        Coroutine Co_Run() {
            // Lives in the coroutine's frame across the wait, so its destructor reports the
            // teardown even though the body is left suspended.
            FrameGuard guard{framesDestroyed};
            ++*steps;
            co_await NextFrame{};
            ++*steps;
            Destroy(gameObject());
            co_await NextFrame{};
            ++*steps;
        }
    };
    int steps = 0, framesDestroyed = 0;
    SelfDestroyer& d = Make("d").AddComponent<SelfDestroyer>();
    d.steps = &steps;
    d.framesDestroyed = &framesDestroyed;
    Ref<SelfDestroyer> ref = &d;
    d.StartCoroutine(d.Co_Run());
    Step();
    EXPECT_EQ(steps, 2) << "it ran on up to its next wait after asking for its own destruction";
    EXPECT_FALSE(ref) << "the object went at the end of that frame";
    EXPECT_EQ(framesDestroyed, 1) << "and took the suspended coroutine with it";
    Step(3);
    EXPECT_EQ(steps, 2) << "it never resumed after its owner went";
    EXPECT_EQ(framesDestroyed, 1);
}

}  // namespace

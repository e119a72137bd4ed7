// When the game counts as at rest (the window then draws fewer frames): quiet input, and nothing
// of the play moving, with the looping ambient motion left out. Real engine, real Box2D.
#include "platform/core/RestWatch.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace engine {
// Found by GoogleTest through the enum's namespace, so a failure names the motion.
void PrintTo(RestWatch::Motion motion, std::ostream* out);
void PrintTo(RestWatch::Motion motion, std::ostream* out) {
    // The motion's numeric value is the index, so the names must stay in the order of the enum,
    // with one for each value.
    static const char* const names[] = {"None", "Input", "Claim", "Body", "Tween", "Animation", "Particles"};
    *out << names[static_cast<int>(motion)];
}
}  // namespace engine

using namespace engine;
using Motion = RestWatch::Motion;

namespace {

// 1/64 is exact in binary, so the frames add up without rounding: 64 of them are exactly one
// second.
constexpr float DT = 1.0f / 64.0f;

// Makes a round body of the given type at the default position. It returns the body so that a case
// can adjust it before the first frame; a Dynamic one left as it is falls under gravity.
Rigidbody2D& Body(Engine& engine, RigidbodyType2D type) {
    SceneObject& object = engine.CreateObject("Body");
    object.AddComponent<CircleCollider2D>();
    Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
    body.SetBodyType(type);
    return body;
}

// Makes an object whose controller has a single state, so that clip plays with no trigger or
// transition needed.
void Animate(Engine& engine, float duration, bool loop) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Play", AnimationClip::Make("Play", duration, loop));
    engine.CreateObject("Animated").AddComponent<Animator>().controller = controller;
}

// One row of the table: what to set up, how long to run it, and what the watch should then name as
// the reason for not resting.
struct Case {
    // Printed when a check fails, as the rows share one loop and one line number.
    std::string name;
    /// Made before the frames run; `claim` outlives them.
    std::function<void(Engine&, RestWatch::Claim& claim)> setup;
    // Counted after the setup. A setup that runs a frame of its own adds to this.
    int frames;  // of 1/64 s each
    Motion expected;
};

TEST(RestWatchTest, WhatKeepsTheGameFromRestingAndWhatDoesNot) {
    const Case cases[] = {
        {"nothing, after a quiet second", [](Engine&, RestWatch::Claim&) {}, 65, Motion::None},
        {"nothing, before a quiet second", [](Engine&, RestWatch::Claim&) {}, 63, Motion::Input},
        {"a tap half a second ago",
         [](Engine& e, RestWatch::Claim&) {
             // Runs one frame before the tap, so the tap arrives in a game already going. The 32
             // frames that follow are the half second.
             e.Frame(DT);
             e.Service<InputSystem>().Press({10, 10});
             // Press and release both come before the next frame, so a tap that begins and ends
             // between two frames must still count as input.
             e.Service<InputSystem>().Release({10, 10});
         },
         32, Motion::Input},
        {"a tap over a second ago",
         [](Engine& e, RestWatch::Claim&) {
             // Followed by 66 frames, or 1.03 s, so the tap has just passed out of the quiet
             // second.
             e.Service<InputSystem>().Press({10, 10});
             e.Service<InputSystem>().Release({10, 10});
         },
         66, Motion::None},
        {"a press held still for seconds",
         [](Engine& e, RestWatch::Claim&) {
             // There is no release. After 200 frames, about 3.1 s, the press itself is long past,
             // so it is the holding that must keep the game from resting.
             e.Service<InputSystem>().Press({10, 10});
         },
         200, Motion::Input},
        {"a claim held", [](Engine& e, RestWatch::Claim& claim) { claim = RestWatch::Claim(e.Service<RestWatch>()); },
         100, Motion::Claim},
        {"a claim handed on and dropped",
         [](Engine& e, RestWatch::Claim&) {
             RestWatch::Claim first(e.Service<RestWatch>());
             // The move hands the hold over, and both claims end with this function. If the first
             // were still counted, or the hold were not given back, the watch would report Claim.
             RestWatch::Claim second = std::move(first);
         },
         100, Motion::None},
        {"a falling body", [](Engine& e, RestWatch::Claim&) { Body(e, RigidbodyType2D::Dynamic); }, 100, Motion::Body},
        {"a dynamic body gone to sleep",
         [](Engine& e, RestWatch::Claim&) { Body(e, RigidbodyType2D::Dynamic).SetGravityScale(0.0f); }, 100,
         Motion::None},
        {"a kinematic body turning",
         [](Engine& e, RestWatch::Claim&) { Body(e, RigidbodyType2D::Kinematic).SetAngularVelocity(10.0f); }, 100,
         Motion::Body},
        {"a kinematic body standing", [](Engine& e, RestWatch::Claim&) { Body(e, RigidbodyType2D::Kinematic); }, 100,
         Motion::None},
        {"a static body", [](Engine& e, RestWatch::Claim&) { Body(e, RigidbodyType2D::Static); }, 100, Motion::None},
        {"a tween that ends",
         [](Engine& e, RestWatch::Claim&) { Tween::MoveY(e.CreateObject("Slide").transform(), 5.0f, 3.0f); }, 100,
         Motion::Tween},
        {"a tween that has ended",
         [](Engine& e, RestWatch::Claim&) { Tween::MoveY(e.CreateObject("Slide").transform(), 5.0f, 0.5f); }, 100,
         Motion::None},
        {"a tween looping for ever",
         [](Engine& e, RestWatch::Claim&) {
             // A loop count of -1 never ends. The tween is still moving after 100 frames, yet
             // counts as ambient motion and must not prevent rest.
             Tween::MoveY(e.CreateObject("Pulse").transform(), 5.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
         },
         100, Motion::None},
        {"a tween that ends, with game time standing still",
         [](Engine& e, RestWatch::Claim&) {
             // The same three seconds as the tween that does keep the game awake; just the time
             // scale below differs.
             Tween::MoveY(e.CreateObject("Slide").transform(), 5.0f, 3.0f);
             // At scale 0 the tween has time left but cannot advance, so nothing changes on the
             // screen and the game may rest.
             e.time().timeScale = 0.0f;
         },
         100, Motion::None},
        {"a clip playing to its end", [](Engine& e, RestWatch::Claim&) { Animate(e, 3.0f, false); }, 100,
         Motion::Animation},
        {"a clip held on its last pose", [](Engine& e, RestWatch::Claim&) { Animate(e, 0.5f, false); }, 100,
         Motion::None},
        {"a looping clip", [](Engine& e, RestWatch::Claim&) { Animate(e, 0.5f, true); }, 100, Motion::None},
        {"a burst of particles alive",
         [](Engine& e, RestWatch::Claim&) {
             // A life of 3 s outlasts the 100 frames, which are about 1.56 s.
             e.CreateObject("Pop").AddComponent<ParticleSystem>().lifetime = {3.0f, 3.0f};
         },
         100, Motion::Particles},
        {"a burst of particles gone",
         [](Engine& e, RestWatch::Claim&) {
             // With half a second of life the particles are gone well before the 100 frames are
             // over.
             e.CreateObject("Pop").AddComponent<ParticleSystem>().lifetime = {0.5f, 0.5f};
         },
         100, Motion::None},
    };
    for (const Case& c : cases) {
        // A new engine for each row, so that no body, tween or claim reaches the next one.
        Engine engine;
        // Fetched before the setup, so the watch is there from the first input and the first frame
        // on.
        RestWatch& watch = engine.Service<RestWatch>();
        // Declared after the engine and so destroyed before it: a claim still held by a row ends
        // while its engine is alive.
        RestWatch::Claim claim;
        c.setup(engine, claim);
        for (int i = 0; i < c.frames; ++i) engine.Frame(DT);
        EXPECT_EQ(watch.WhatMoves(), c.expected) << c.name;
        // Resting must agree with the named motion: at rest exactly when that is None.
        EXPECT_EQ(watch.AtRest(), c.expected == Motion::None) << c.name;
    }
}

TEST(RestWatchTest, AnInputEndsTheRestInTheFrameThatAppliesIt) {
    Engine engine;
    RestWatch& watch = engine.Service<RestWatch>();
    // About 1.56 s with no input, enough to pass the quiet second.
    for (int i = 0; i < 100; ++i) engine.Frame(DT);
    ASSERT_TRUE(watch.AtRest());
    // A pointer move without a press counts as input too. It is applied by the Frame call that
    // follows.
    engine.Service<InputSystem>().Move({20, 20});
    engine.Frame(DT);
    EXPECT_EQ(watch.WhatMoves(), Motion::Input);
    // Exactly zero: the frame that applies the input does not add its own length to the quiet
    // time.
    EXPECT_EQ(watch.quietSeconds(), 0.0f);
}

TEST(RestWatchTest, AClaimEndedAfterItsEngineIsHarmless) {
    // Declared outside the block so that it outlives the engine; its destructor runs at the end of
    // the test, when that engine is gone.
    RestWatch::Claim late;
    {
        Engine engine;
        // Hold is given no engine, and the count below shows that the claim reached the one just
        // made.
        late = RestWatch::Hold();
        EXPECT_EQ(engine.Service<RestWatch>().claims(), 1u);
    }
    EXPECT_TRUE(late.held());
}

// A resting window sleeps toward a far deadline; an event must end that sleep (though not sooner
// than the full rate's next frame), and the frame after it is paced from that moment, not from
// the deadline it skipped.
TEST(FramePacerTest, AnEventEndsARestingSleepAtTheFullRatesPaceAndTheNextFrameIsPacedFromIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // An event left over from starting up would end the first wait for the wrong reason.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    // SDL copies the event into its queue, so the same one can be pushed again. ASSERT needs a
    // function that returns void, which this lambda does.
    const auto queueEvent = [&] { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    FramePacer pacer;
    // Queued before the wait begins, so the sleep has to notice an event that is already there.
    queueEvent();
    EXPECT_LT(pacer.WaitForNextFrame(1, 1000), 0.25f);  // not the second a frame at 1 fps waits
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_LT(pacer.WaitForNextFrame(10), 0.4f);  // 0.1 s from the wake, not 1.1 s
    queueEvent();
    // The resting rate allows a sleep of 1 s and the full rate one of 0.1 s. The bounds of 0.08
    // and 0.5 leave room for timer slack while still telling the two apart.
    const float held = pacer.WaitForNextFrame(1, 10);
    EXPECT_GT(held, 0.08f) << "an event comes no sooner than the full rate's next frame";
    EXPECT_LT(held, 0.5f);
    // Without waking on events, a queued event changes nothing: the sleep is whole.
    queueEvent();
    // With a single rate given, the wait must last about its full 0.1 s although an event is
    // queued.
    EXPECT_GT(pacer.WaitForNextFrame(10), 0.08f);

    // Leaves the queue empty for whatever runs next in the same process.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace

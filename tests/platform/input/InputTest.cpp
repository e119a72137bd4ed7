/*
 * Checks how queued pointer, key and SDL events become the state that game code polls. Input is
 * queued first and a frame run after it, because the queue is applied inside the frame, ahead of
 * Update. A probe object polls the static Input calls from its Update and appends to a vector the
 * test owns, so whole runs of frames can be compared. Other checks read Input or InputSystem
 * straight after the frame, while its edges are still set. The replay test records applied events
 * frame by frame and injects them into a second engine.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::InputSystem;
using engine::KeyCode;

/// What the game's Update saw of the pointer in one frame.
struct Seen {
    bool held, down, up;
    glm::vec2 position;
    // Compares the position's floats exactly, so the expected coordinates must be ones that come
    // through the input path unrounded.
    bool operator==(const Seen&) const = default;
};

class PointerProbe : public engine::Behaviour<PointerProbe> {
public:
    // Must be set before the first frame: Update dereferences it without a check.
    std::vector<Seen>* log = nullptr;
    void Update() override {
        log->push_back({Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                        glm::vec2(Input::mousePosition())});
    }
};

class InputTest : public testing_support::EngineFixture {
protected:
    // The probe is made in the constructor body, when seen already exists and its address can be
    // handed over.
    InputTest() : input(engine.Service<InputSystem>()) { Make("Probe").AddComponent<PointerProbe>().log = &seen; }
    InputSystem& input;
    std::vector<Seen> seen;
};

// Five frames are logged. The third has no new input and shows that held and position persist
// while down does not; the fifth shows the same for up after the release.
TEST_F(InputTest, PressMoveReleaseGiveOneEdgeEachAtTheNextInputStage) {
    input.Press({100, 200});
    EXPECT_FALSE(Input::GetMouseButton(0)) << "queued input waits for the next frame";
    Step();
    input.Move({110, 250});
    Step();
    Step();
    input.Release({120, 260});
    Step();
    Step();
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false, {100, 200}},
                                       {true, false, false, {110, 250}},
                                       {true, false, false, {110, 250}},
                                       {false, false, true, {120, 260}},
                                       {false, false, false, {120, 260}}}));
}

TEST_F(InputTest, ATapWithinOneFrameShowsBothEdges) {
    input.Press({10, 10});
    input.Release({10, 10});
    Step();
    ASSERT_EQ(seen.size(), 1u);
    // Held is the state after both events, hence false, while down and up each record that their
    // event occurred in the frame.
    EXPECT_EQ(seen[0], (Seen{false, true, true, {10, 10}}));
    EXPECT_FALSE(Input::GetMouseButton(1)) << "only button 0 exists";
}

TEST_F(InputTest, NewGamePressesAreAnnounced) {
    std::vector<glm::vec2> announced;
    auto connection = input.OnGamePressBegan.Subscribe([&](glm::vec2 p) { announced.push_back(p); });
    input.Press({30, 40});
    input.Press({50, 60});  // a second press while held is not a new one
    Step();
    // The release is applied before the press queued behind it, so the button is free again and
    // (70, 80) is announced although both fall in one frame.
    input.Release({30, 40});
    input.Press({70, 80});
    Step();
    EXPECT_EQ(announced, (std::vector<glm::vec2>{{30, 40}, {70, 80}}));
}

TEST_F(InputTest, KeysByCodeAndByName) {
    input.PressKey(KeyCode::BackQuote);
    Step();
    EXPECT_TRUE(Input::GetKeyDown("~"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::BackQuote));
    EXPECT_TRUE(Input::GetKey(KeyCode::BackQuote));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::GetKeyDown("a"));
    Step();
    EXPECT_FALSE(Input::GetKeyDown("~")) << "down lasts one frame";
    EXPECT_TRUE(Input::anyKey());
    input.ReleaseKey(KeyCode::BackQuote);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::BackQuote));
    // A key released in this frame no longer counts as held, even though its up edge is set.
    EXPECT_FALSE(Input::anyKey());

    input.Press({1, 1});
    Step();
    EXPECT_TRUE(Input::anyKey()) << "a held press counts as a key";
}

TEST(InputKeyNameTest, NamesMapToKeyCodes) {
    // Two names may share one key, a letter matches in either case, and an unknown name gives
    // None.
    const std::pair<const char*, KeyCode> cases[] = {
        {"~", KeyCode::BackQuote},   {"`", KeyCode::BackQuote},   {"a", KeyCode::A},
        {"A", KeyCode::A},           {"1", KeyCode::Alpha1},      {"Space", KeyCode::Space},
        {"Escape", KeyCode::Escape}, {"Return", KeyCode::Return}, {"no such key", KeyCode::None}};
    for (auto [name, code] : cases) EXPECT_EQ(InputSystem::KeyFromName(name), code) << name;
}

// Real SDL events take the same path: the first finger is button 0, touch-made mouse events
// are dropped, later fingers are ignored.
TEST_F(InputTest, SdlTouchEventsDriveTheFirstFinger) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Takes the event by value and SDL copies it into its queue, so callers can alter and push the
    // same struct again. A result of 1 means it was queued.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    push(touchMouse);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;
    second.tfinger.x = 0.9f;
    push(second);
    Step();
    ASSERT_EQ(seen.size(), 1u);
    // x is 0.5 * 540 = 270. SDL counts y down from the top, so 0.25 * 960 = 240 becomes 959 - 240
    // = 719. Had the second finger been taken, x would be 486.
    EXPECT_EQ(seen[0], (Seen{true, true, false, {270, 719}})) << "a quarter down from the top of 960";

    SDL_Event secondUp = second;
    secondUp.type = SDL_FINGERUP;
    push(secondUp);
    Step();
    EXPECT_TRUE(seen.back().held) << "another finger lifting changes nothing";

    SDL_Event up = finger;
    up.type = SDL_FINGERUP;
    up.tfinger.x = 1.0f;  // past the last pixel: clamped
    up.tfinger.y = 1.0f;
    push(up);
    Step();
    // 1.0 * 540 = 540 is clamped to 539, and the bottom row, 959, becomes 0.
    EXPECT_EQ(seen.back(), (Seen{false, false, true, {539, 0}}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    Step();
    EXPECT_TRUE(engine::Application::quitRequested());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The desktop's tools read the right button and the wheel from SDL's events; neither is a game
// press, and the keys of one frame keep the order they were typed in.
TEST_F(InputTest, RightButtonWheelAndTypedKeysFromSdlEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    // The which field stays zero, so this is not taken for a touch-made mouse event and dropped.
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 30;
    right.button.y = 60;
    push(right);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set; the integer y stays 0, so the 2.0 expected below must come
    // from here.
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(wheel);
    for (SDL_Keycode code : {SDLK_r, SDLK_i, SDLK_n, SDLK_g}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = code;
        push(key);
    }
    Step();
    EXPECT_TRUE(input.GetSecondaryButton());
    EXPECT_TRUE(input.GetSecondaryButtonDown());
    EXPECT_FALSE(input.GetButton()) << "the right button is no game press";
    EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 959 - 60));
    EXPECT_EQ(input.wheelNotches(), 2.0f);
    // SDL's key codes for letters are their lower-case ASCII values, so characters can stand for
    // them here.
    EXPECT_EQ(input.keysDownInOrder(), (std::vector<int32_t>{'r', 'i', 'n', 'g'}));

    right.type = SDL_MOUSEBUTTONUP;
    push(right);
    Step();
    EXPECT_FALSE(input.GetSecondaryButton());
    EXPECT_TRUE(input.GetSecondaryButtonUp());
    EXPECT_EQ(input.wheelNotches(), 0.0f) << "the notches are one frame's";
    EXPECT_TRUE(input.keysDownInOrder().empty());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace

namespace {

// What a recorder hears replays to the same frames of polling in a fresh engine.
TEST(InputReplayTest, RecordedEventsReplayToTheSameInput) {
    // One inner list per frame, kept even when empty, so that the replay has the same timing.
    std::vector<std::vector<InputSystem::InputEvent>> frames;
    std::vector<Seen> original, replayed;
    {
        engine::Engine engine;
        auto& input = engine.Service<InputSystem>();
        engine.CreateObject("Probe").AddComponent<PointerProbe>().log = &original;
        // Writes to the newest list, so one must exist before any event is applied.
        auto connection =
            input.OnApplied.Subscribe([&](const InputSystem::InputEvent& e) { frames.back().push_back(e); });
        const std::vector<std::function<void()>> script = {[&] {
                                                               input.Press({5, 6});
                                                           },
                                                           [&] {
                                                               input.Move({7, 8});
                                                           },
                                                           [] {},
                                                           [&] {
                                                               input.Release({9, 10});
                                                           }};
        for (auto& step : script) {
            step();
            // Added after the step has queued its event but before Frame applies it, which puts
            // the event in its own frame's list.
            frames.emplace_back();
            engine.Frame(1.0f / 64);
        }
    }
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[2].size(), 0u);
    {
        engine::Engine engine;
        auto& input = engine.Service<InputSystem>();
        engine.CreateObject("Probe").AddComponent<PointerProbe>().log = &replayed;
        for (auto& frame : frames) {
            for (auto& e : frame) input.Inject(e);
            engine.Frame(1.0f / 64);
        }
    }
    EXPECT_EQ(replayed, original);
    // Two empty logs would also be equal, so this makes sure the probe ran in each of the four
    // frames.
    EXPECT_EQ(original.size(), 4u);
}

}  // namespace

// Recorded play: the file a tester sends with a bug report, the recorder that writes it while the
// game runs, and the replayer that feeds it back so the game plays the same way again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "platform/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

namespace engine {
// Failures show the line the file would hold.
void PrintTo(const InputRecording::TimedInput& input, std::ostream* out) {
    *out << InputRecording::InputLine(input.frame, input.event);
}
}  // namespace engine

namespace {

namespace fs = std::filesystem;
using engine::InputRecorder;
using engine::InputRecording;
using engine::InputReplayer;
using engine::InputSystem;
using engine::KeyCode;
using Kind = InputSystem::InputEvent::Kind;

// Leaves the key at its default, as a pointer event has none.
InputSystem::InputEvent Pointer(Kind kind, glm::vec2 point) { return {kind, point}; }
// The empty braces fill the point's place, so the code lands in the key field.
InputSystem::InputEvent Key(Kind kind, int32_t code) { return {kind, {}, code}; }
// Casts to the same number SDL uses, so a key built from a KeyCode equals one built from its SDLK
// value.
InputSystem::InputEvent Key(Kind kind, KeyCode code) { return Key(kind, static_cast<int32_t>(code)); }

/// A left mouse button going down at a window point, as SDL delivers it.
SDL_Event MouseDown(int x, int y) {
    SDL_Event event{};
    // The remaining fields stay zero from the initialiser, the window id among them. The point
    // counts down from the top, as in SDL, while the game's points count up from the bottom.
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

/// The warnings logged while it lives.
class LoggedWarnings {
public:
    // The sink captures this, so the object must stay where it was built. Installing it in the
    // initialiser list works because lines is declared before _previous and so already exists when
    // the first message can arrive.
    LoggedWarnings()
        : _previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
              // Messages of other levels are dropped, and warnings are not passed on to the
              // earlier sink, so expected ones do not clutter the test output.
              if (level == engine::LogLevel::Warning) lines.emplace_back(message);
          })) {}
    // Restores the earlier sink before the members go, so no message can reach a destroyed list.
    ~LoggedWarnings() { engine::Log::SetSink(std::move(_previous)); }
    std::vector<std::string> lines;

private:
    engine::Log::Sink _previous;
};

/// Every input event applied, with the frame (counted from `framesBefore`) whose input stage applied it.
class AppliedLog {
public:
    // The handler keeps this and a reference to the engine: the log must not be moved, and the
    // engine must outlive it.
    explicit AppliedLog(engine::Engine& engine, uint64_t framesBefore = 0) {
        _connection = engine.Service<InputSystem>().OnApplied.Subscribe([&engine, framesBefore, this](const auto& e) {
            // The count already includes the running frame when input is applied. With
            // framesBefore at 2, an event applied in engine frame 3 is noted as frame 1, which is
            // how a recording started after two frames numbers it.
            inputs.push_back({engine.time().frameCount - framesBefore, e});
        });
    }
    std::vector<InputRecording::TimedInput> inputs;

private:
    engine::Connection _connection;
};

// Gives each test a folder of its own and a short way to the engine's input system. A recorder
// declared in a test body is destroyed before this fixture, so its file is closed by the time the
// folder is removed.
class InputRecordingTest : public testing_support::EngineFixture {
protected:
    InputRecordingTest()
        : folder(testing_support::MakeUniqueFolder("recording")), input(engine.Service<InputSystem>()) {}
    ~InputRecordingTest() override { fs::remove_all(folder); }

    fs::path folder;
    InputSystem& input;
};

TEST_F(InputRecordingTest, WhatTheGameAppliedReadsBackExactlyFrameByFrame) {
    // Awkward steps and points: thirds, a denormal, zero, one past the engine's cap; edges of the screen.
    struct ScriptedFrame {
        float delta;
        std::vector<InputSystem::InputEvent> queued;
        // Asks for a press sent through SDL's event queue instead of Inject, so the path from the
        // window is recorded too.
        bool liveMouse = false;
    };
    const int32_t shift = SDLK_LSHIFT;         // a name with a space
    const int32_t unnamed = 0x40000000 | 500;  // a key SDL has no name for
    const std::vector<ScriptedFrame> script = {
        {1.0f / 60, {Pointer(Kind::Press, {0.1f, 959.99994f})}},
        {0.1f / 3, {}},
        {1e-40f, {Pointer(Kind::Move, {269.33334f, 1e-7f}), Pointer(Kind::Move, {1.0f / 3, 2.0f / 3})}},
        {0.0f, {Pointer(Kind::Release, {539.0f, 0.0f}), Key(Kind::KeyDown, KeyCode::BackQuote)}},
        {0.5f,
         {Key(Kind::KeyDown, KeyCode::LeftArrow), Key(Kind::KeyDown, shift), Key(Kind::KeyUp, KeyCode::BackQuote)}},
        {1.0f / 7, {Key(Kind::KeyDown, unnamed), Key(Kind::KeyDown, KeyCode::A)}},
        {1.0f / 60, {}, true},
        {1.0f / 60,
         {Pointer(Kind::Release, {12.5f, 13.25f}), Pointer(Kind::Press, {1, 2}), Pointer(Kind::Release, {3, 4})}},
        {1.0f / 60, {{Kind::Leave}, {Kind::Return}, Pointer(Kind::Press, {5, 6})}},  // switched away and back
        // the right button and the wheel, which the desktop's tools read
        {1.0f / 60,
         {Pointer(Kind::SecondaryPress, {7, 8}), Pointer(Kind::Wheel, {0, -1.5f}),
          Pointer(Kind::SecondaryRelease, {9, 10})}},
    };
    // The seed is the largest 32-bit value, and the level, which may be left out, is given here.
    const InputRecording::Header header{4294967295u, {1080, 1920}, 7};
    const fs::path path = folder / "take.txt";

    Step(2);  // recording starts in a running game: its frames count from the first one it sees
    // Skips the two frames already run, so its numbers line up with the recorder's.
    AppliedLog applied(engine, 2);
    // SDL_PushEvent below needs SDL's event subsystem, which a test without a window has to start
    // itself.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    {
        // Scoped so that the recorder is gone, and its file complete, before the file is loaded.
        InputRecorder recorder(engine, path.string(), header);
        for (const ScriptedFrame& frame : script) {
            // Everything is queued before the frame runs, so that frame's input stage applies it,
            // in this order.
            for (const auto& event : frame.queued) input.Inject(event);
            if (frame.liveMouse) {
                SDL_Event down = MouseDown(100, 200);
                ASSERT_EQ(SDL_PushEvent(&down), 1);
            }
            engine.Frame(frame.delta);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    const InputRecording read = InputRecording::Load(path.string());
    EXPECT_EQ(read.header, header);
    ASSERT_EQ(read.deltas.size(), script.size());
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // Compared exactly, with no tolerance. The 0.5 s step is past the engine's cap, so this
        // also shows that the file holds the step handed to Frame and not the shortened one.
        EXPECT_EQ(read.deltas[i], script[i].delta);
    }
    size_t sent = 0;
    for (const ScriptedFrame& frame : script) sent += frame.queued.size() + (frame.liveMouse ? 1 : 0);
    // The script sends 19 queued events and one mouse press, 20 in all. Checking the count first
    // keeps the next comparison from passing on two lists that lack the same event.
    ASSERT_EQ(applied.inputs.size(), sent) << "every queued event and the window's press";
    EXPECT_EQ(read.inputs, applied.inputs);
}

TEST_F(InputRecordingTest, EachFrameIsOnDiskBeforeTheGameGoesOn) {
    const fs::path path = folder / "crash.txt";
    // Stays open during the loop, so each Load below sees just what has already reached the file.
    InputRecorder recorder(engine, path.string(), {1, {540, 960}, std::nullopt});
    for (uint64_t frame = 1; frame <= 3; ++frame) {
        if (frame == 2) input.Press({10, 20});
        Step();
        SCOPED_TRACE("after frame " + std::to_string(frame));
        const InputRecording sofar = InputRecording::Load(path.string());  // as if the game died here
        EXPECT_EQ(sofar.deltas.size(), frame);
        // The press is queued ahead of frame 2, so the file holds no input after frame 1 and the
        // same single one after frames 2 and 3.
        EXPECT_EQ(sofar.inputs.size(), frame >= 2 ? 1u : 0u);
    }
}

TEST_F(InputRecordingTest, ARecordingCutOffMidLineReplaysToItsLastWholeFrame) {
    const fs::path path = folder / "full-disk.txt";
    {
        InputRecorder recorder(engine, path.string(), {1, {540, 960}, std::nullopt});
        for (int frame = 1; frame <= 6; ++frame) {
            // Presses fall in frames 2, 4 and 6 and keys in 3 and 6. That gives frames with no
            // input, with one and with two, so the cuts below meet each arrangement.
            if (frame % 2 == 0) input.Press({10.25f * frame, 20});
            if (frame % 3 == 0) input.PressKey(KeyCode::BackQuote);
            Step();
        }
    }
    const InputRecording full = InputRecording::Load(path.string());
    ASSERT_EQ(full.deltas.size(), 6u);
    // Read as binary so that cut positions match the bytes in the file.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Nearly every cut would otherwise log a warning of its own.
    LoggedWarnings quiet;
    // Every cut inside a line past the first frame line's start: the frames whose lines began before
    // the cut, less the one it tore through (its line or its input), replay as recorded.
    for (size_t cut = text.find("frame 1 ") + 1; cut < text.size(); ++cut) {
        // A cut right after a line end tears nothing, so the rule checked here does not apply to
        // it.
        if (text[cut - 1] == '\n') continue;
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        const std::string kept = text.substr(0, cut);
        size_t begun = 0;  // frame lines begun, the torn one too ('f' starts only those)
        for (size_t at = 0; at < kept.size(); at = kept.find('\n', at) + 1) {
            if (kept[at] == 'f') ++begun;
            // Needed to end the loop: with no further line end, find gives npos, and npos + 1
            // wraps round to 0, which would start the scan over.
            if (kept.find('\n', at) == std::string::npos) break;
        }
        const InputRecording read = InputRecording::Parse(kept, "full-disk.txt");
        // The last frame begun is the one lost, whether its own line or one of its inputs was
        // torn. A cut inside the line of frame 3 leaves 2 frames; a cut inside the press of frame
        // 2 leaves 1. The first cut lies past the 'f' of frame 1, so begun is at least 1 and the
        // subtraction cannot wrap.
        ASSERT_EQ(read.deltas, std::vector<float>(full.deltas.begin(), full.deltas.begin() + (begun - 1)));
        std::vector<InputRecording::TimedInput> expected;
        // Inputs of the lost frame go with it, even those written whole: a cut in the key line of
        // frame 6 drops that frame's finished press as well.
        for (const auto& timed : full.inputs)
            if (timed.frame < begun) expected.push_back(timed);
        ASSERT_EQ(read.inputs, expected);
    }
}

TEST_F(InputRecordingTest, AFileThatCannotBeWrittenIsNamed) {
    const std::string path = (folder / "no-such-folder" / "take.txt").string();
    try {
        // The constructor itself must throw, so a recording that cannot be kept is refused before
        // any frame is played.
        InputRecorder recorder(engine, path, {1, {540, 960}, std::nullopt});
        FAIL() << "recorded into a missing folder";
    } catch (const std::runtime_error& e) {
        // The part after the path's own message is the system's text for a missing folder.
        EXPECT_EQ(std::string(e.what()), path + ": cannot be written: No such file or directory");
    }
}

TEST(InputRecordingFileTest, AHandEditedFileReads) {
    // Windows line ends, comments, blank lines, keys by name (with a space, or "~"), by code.
    const std::string text =
        "# the bubble goes through the wall here\r\n"
        "bubbles-recording 1\r\n"
        "screen 720 1280\r\n"
        "seed 0\r\n"
        "\r\n"
        "frame 1 dt 0.0166\r\n"
        "  press   1 270 300.5  \r\n"
        "frame 2 dt 0\r\n"
        "# let go\r\n"
        "release 2 -1.5 2e3\r\n"
        "key-down 2 Left Shift  \r\n"
        "key-up 2 ~\r\n"
        "key-down 2 1073741903\r\n";
    // Blanks and the carriage return at the end of a line must be trimmed, or "Left Shift" would
    // not match a key name. The screen line comes ahead of the seed here, so the two may stand in
    // either order.
    const InputRecording read = InputRecording::Parse(text, "take.txt");
    // No level line was given, so the level reads as absent and not as some default number.
    EXPECT_EQ(read.header, (InputRecording::Header{0, {720, 1280}, std::nullopt}));
    EXPECT_EQ(read.deltas, (std::vector<float>{0.0166f, 0.0f}));
    // Numbers may use an exponent or a sign: 2e3 is 2000. The code 1073741903 is SDL's scancode
    // bit 0x40000000 plus 79, the right arrow.
    EXPECT_EQ(read.inputs, (std::vector<InputRecording::TimedInput>{
                               {1, Pointer(Kind::Press, {270.0f, 300.5f})},
                               {2, Pointer(Kind::Release, {-1.5f, 2000.0f})},
                               {2, Key(Kind::KeyDown, SDLK_LSHIFT)},
                               {2, Key(Kind::KeyUp, KeyCode::BackQuote)},
                               {2, Key(Kind::KeyDown, KeyCode::RightArrow)},
                           }));
}

TEST(InputRecordingFileTest, EachBrokenLineIsNamedWithWhatIsWrong) {
    const std::string head = "bubbles-recording 1\nseed 5\nscreen 540 960\n";  // lines 1 to 3
    const std::string frame1 = "frame 1 dt 0.02\n";
    struct Case {
        std::string text;
        // Counted from 1, with comment and blank lines included.
        size_t line;
        std::string reason;
    };
    const Case cases[] = {
        {"", 1, "empty: a recording starts with 'bubbles-recording 1'"},
        {"# only a comment\n\n", 3, "empty: a recording starts with 'bubbles-recording 1'"},
        {"frame 1 dt 0.02\n", 1, "not a recording: the first line must be 'bubbles-recording 1'"},
        {"bubbles-recording 2\n", 1, "format version 2 is not one this game reads (it reads 1)"},
        {"bubbles-recording one\n", 1, "the format version must be a whole number, found 'one'"},
        {"bubbles-recording\n", 1, "'bubbles-recording' needs exactly one field, the format version"},
        {head + frame1 + "jump 1 2 3\n", 5,
         "unknown line kind 'jump' (a line is one of seed, screen, level, frame, press, move, release, key-down, "
         "key-up, leave, return, press-2, release-2, wheel)"},
        {"bubbles-recording 1\nscreen 540 960\n" + frame1, 3, "no 'seed' line before the first frame"},
        {"bubbles-recording 1\nseed 5\n# no screen\n", 4, "no 'screen' line before the first frame"},
        {"bubbles-recording 1\nseed -5\n", 2, "the seed must be a whole number from 0 to 4294967295, found '-5'"},
        {"bubbles-recording 1\nseed 5\nseed 6\n", 3, "'seed' is given twice"},
        {"bubbles-recording 1\nseed 5\nscreen 540\n", 3, "'screen' needs 2 fields, found 1"},
        {"bubbles-recording 1\nseed 5\nscreen 540 0\n", 3, "the screen height must be 1 to 16384 pixels, found '0'"},
        {head + "level 0\n", 4, "the level must be a whole number from 1 to 1000000, found '0'"},
        {head + frame1 + "level 2\n", 5, "'level' belongs before the first frame"},
        {head + "frame 0 dt 0.02\n", 4, "frames count from 1, found frame 0"},
        {head + frame1 + "frame 2 dt 0.02\nframe 1 dt 0.02\n", 6, "frame numbers go backwards: frame 1 after frame 2"},
        {head + frame1 + "frame 3 dt 0.02\n", 5, "frame 3 follows frame 1: frame 2 is missing"},
        {head + "frame 2 dt 0.02\n", 4, "frame 2 follows the header: frame 1 is missing"},
        {head + "frame 1 dt\n", 4, "a frame line reads 'frame N dt SECONDS'"},
        {head + "frame 1 dt -0.02\n", 4, "the time step must be a number of seconds from 0 to 60, found '-0.02'"},
        {head + "frame 1 dt inf\n", 4, "the time step must be a number of seconds from 0 to 60, found 'inf'"},
        {head + "frame 1 dt 1e38\n", 4, "the time step must be a number of seconds from 0 to 60, found '1e38'"},
        {head + "frame 1 dt 60.01\n", 4, "the time step must be a number of seconds from 0 to 60, found '60.01'"},
        {head + "press 1 2 3\n", 4, "'press' comes before the first frame line"},
        {head + frame1 + "frame 2 dt 0.02\nmove 1 2 3\n", 6,
         "frame numbers go backwards: move for frame 1 after frame 2"},
        {head + frame1 + "release 2 2 3\n", 5, "release for frame 2 must follow the line 'frame 2 ...'"},
        {head + frame1 + "press 1 270\n", 5, "'press' needs a frame number and a screen point x y"},
        {head + frame1 + "press 1 270 300 9\n", 5, "unexpected '9' after the screen point"},
        {head + frame1 + "leave 1 now\n", 5, "unexpected 'now' after the frame number"},
        {head + frame1 + "return\n", 5, "'return' needs a frame number"},
        {head + frame1 + "press 1 270 nan\n", 5, "the point's y must be a number of pixels, found 'nan'"},
        {head + frame1 + "press x 270 300\n", 5, "the frame number must be a whole number, found 'x'"},
        {head + frame1 + "key-down 1\n", 5, "'key-down' needs a frame number and a key"},
        {head + frame1 + "key-up 1 No Such Key\n", 5, "unknown key 'No Such Key'"},
    };
    for (const Case& c : cases) {
        // Shows the offending text with any failure, as the cases have no names.
        SCOPED_TRACE(c.text);
        try {
            InputRecording::Parse(c.text, "take.txt");
            // Adds a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read without complaint";
        } catch (const InputRecording::ParseError& e) {
            EXPECT_EQ(e.file(), "take.txt");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.reason(), c.reason);
            // The full message is built from the three parts checked above, in the form file:line:
            // reason, which leads a tester straight to the line to mend.
            EXPECT_EQ(std::string(e.what()), "take.txt:" + std::to_string(c.line) + ": " + c.reason);
        }
    }
}

TEST(InputRecordingFileTest, TheLongestTimeStepReads) {
    const InputRecording read =
        InputRecording::Parse("bubbles-recording 1\nseed 5\nscreen 540 960\nframe 1 dt 60\n", "take.txt");
    // The limit itself is allowed: 60 reads, while 60.01 is refused in the table above.
    EXPECT_EQ(read.deltas, std::vector<float>{InputRecording::MAX_DELTA});
}

TEST(InputRecordingFileTest, EveryKeyCodeReadsBackAsItself) {
    // Every code SDL has a key for (characters, and scancodes with the scancode bit), and the rest of
    // the range. SDL names key 10 with a raw line feed and code 0 (a key it cannot map) with nothing.
    std::vector<int32_t> codes;
    // Covers 12288 character codes, control characters included, whose names could break a
    // line-based file if written raw.
    for (int32_t code = 0; code < 0x3000; ++code) codes.push_back(code);
    // Goes past the 512 scancodes SDL defines, so codes without a key behind them are tried as
    // well.
    for (int32_t scancode = 0; scancode < 600; ++scancode) codes.push_back(SDLK_SCANCODE_MASK | scancode);
    // Values at the edges: a surrogate, the last Unicode code point and the one after it, and the
    // ends of the signed range.
    for (int32_t code : {0xD800, 0xFFFD, 0x10FFFF, 0x110000, INT32_MAX, -1, -5, INT32_MIN}) codes.push_back(code);
    std::string text = "bubbles-recording 1\nseed 5\nscreen 540 960\nframe 1 dt 0\n";
    std::vector<InputRecording::TimedInput> written;
    for (int32_t code : codes) {
        written.push_back({1, Key(Kind::KeyDown, code)});
        // InputLine brings its own line end, so the lines can simply be joined. All keys share the
        // single frame, which keeps the frame numbers valid.
        text += InputRecording::InputLine(1, written.back().event);
    }
    const InputRecording read = InputRecording::Parse(text, "keys.txt");
    // Stops here if the sizes differ, since the loop below indexes both lists by the same number.
    ASSERT_EQ(read.inputs.size(), written.size());
    // Compared one by one so that a failure names the key code instead of printing some 12900
    // entries.
    for (size_t i = 0; i < written.size(); ++i)
        if (read.inputs[i] != written[i])
            ADD_FAILURE() << "key code " << codes[i] << " reads back as " << read.inputs[i].event.key;
}

TEST(InputRecordingFileTest, AnUnfinishedLastLineIsLeftOutWithTheFrameItBelongedTo) {
    // Lines 1 to 6; a recorder on a full disk stops wherever its last write was cut.
    const std::string whole =
        "bubbles-recording 1\nseed 5\nscreen 540 960\nframe 1 dt 0.02\nframe 2 dt 0.02\npress 2 5 6\n";
    const std::string tornNote =
        "take.txt:7: the last line has no line end, so it was cut off while being written: it is left out";
    struct Case {
        std::string torn;
        size_t frames;
        std::string warning;  // empty: none
    };
    // A torn frame line costs just the frame it was starting, so two remain. A torn input line
    // also takes frame 2, which would otherwise replay with part of its input missing. Leftover
    // blanks hold nothing and give no warning.
    const Case cases[] = {
        {"", 2, ""},
        {"frame 3 dt 0.01", 2, tornNote + "; the replay ends after frame 2"},  // would read, as a wrong step
        {"fr", 2, tornNote + "; the replay ends after frame 2"},
        {"release 2 5 6", 1, tornNote + ", and with it frame 2, whose input it held; the replay ends after frame 1"},
        {"key-do", 1, tornNote + ", and with it frame 2, whose input it held; the replay ends after frame 1"},
        {"# a tester's note", 2, tornNote + "; the replay ends after frame 2"},
        {"  \r", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.torn);
        // Made anew for each case, so it holds the warnings of that case alone.
        LoggedWarnings warnings;
        const InputRecording read = InputRecording::Parse(whole + c.torn, "take.txt");
        EXPECT_EQ(read.deltas.size(), c.frames);
        // The one press belongs to frame 2, so it survives exactly when that frame does.
        EXPECT_EQ(read.inputs.size(), c.frames == 2 ? 1u : 0u);
        EXPECT_EQ(warnings.lines, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
}

TEST(InputRecordingFileTest, AFileThatCannotBeReadIsNamed) {
    // This test has no fixture, so it makes the folder here and removes it at the end.
    const fs::path folder = testing_support::MakeUniqueFolder("recording-unreadable");
    const std::pair<fs::path, std::string> cases[] = {
        {folder / "missing.txt", "cannot be read: No such file or directory"},
        {folder, "is a folder, not a recording"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        try {
            InputRecording::Load(path.string());
            ADD_FAILURE() << "read without complaint";
        } catch (const InputRecording::ParseError& e) {
            EXPECT_EQ(e.line(), 0u);
            EXPECT_EQ(std::string(e.what()), path.string() + ": " + reason);
        }
    }
    fs::remove_all(folder);
}

TEST_F(InputRecordingTest, TheReplayerFeedsEachFrameToItsOwnInputStageWhileTheMouseWaits) {
    const InputRecording recording = InputRecording::Parse(
        "bubbles-recording 1\nseed 1\nscreen 540 960\n"
        "frame 1 dt 0.02\npress 1 10 20\n"
        "frame 2 dt 0.25\n"
        "frame 3 dt 0\nmove 3 30 40\nrelease 3 50 60\nkey-down 3 ~\n",
        "take.txt");
    Step(4);  // a replay may start in a running game too
    // The four frames already run are taken off, so frame 1 of the recording is noted as 1.
    AppliedLog applied(engine, 4);
    std::vector<float> deltas;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    {
        InputReplayer replayer(input, recording);
        EXPECT_EQ(replayer.recordedFrames(), 3u);
        for (uint64_t frame = 1; frame <= 3; ++frame) {
            // Called before each frame with that frame's number, it queues the recorded input and
            // gives the step to run the frame with. An empty result means the recording has no
            // such frame.
            const std::optional<float> delta = replayer.BeforeFrame(frame);
            ASSERT_TRUE(delta);
            SDL_Event mouse = MouseDown(5, 5);  // the player's mouse, in the middle of the replay
            ASSERT_EQ(SDL_PushEvent(&mouse), 1);
            engine.Frame(*delta);
            // The unscaled step is what the engine was handed, apart from its cap, which none of
            // these three steps reaches.
            deltas.push_back(engine.time().unscaledDeltaTime);
        }
        // Three mouse presses were pushed, one in each frame, and none may show up here.
        EXPECT_EQ(applied.inputs, recording.inputs) << "the mouse is ignored while the recording plays";
        EXPECT_EQ(deltas, recording.deltas);

        // Asking for the frame past the end is what hands input back to the player: the press
        // pushed next is applied although the replayer still exists.
        EXPECT_FALSE(replayer.BeforeFrame(4)) << "the recording is over";
        SDL_Event mouse = MouseDown(5, 5);
        ASSERT_EQ(SDL_PushEvent(&mouse), 1);
        Step();
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    ASSERT_EQ(applied.inputs.size(), recording.inputs.size() + 1) << "then the player has the mouse back";
    // The mouse's y is turned over on a screen 960 high: 959 - 5 = 954. Engine frame 8 less the 4
    // run beforehand gives frame 4.
    EXPECT_EQ(applied.inputs.back(), (InputRecording::TimedInput{4, Pointer(Kind::Press, {5, 954})}));
}

// A whole game, recorded from the player's drags and replayed from its file in a fresh game.

/// Where every object of the scene is, in hierarchy order, and when.
struct Outcome {
    // The engine's own frame count, compared so that a replay that ends early or late is noticed.
    uint64_t frames = 0;
    std::vector<std::string> objects;  // path, activity and position, one object each
};

// Walks the tree depth first and lists an object before its children. Each path is built from the
// parent's, and a root starts from an empty one, giving "/name". Two scenes alike in structure
// therefore list their objects in the same order.
void Describe(const engine::Transform& transform, const std::string& parent, std::vector<std::string>& out) {
    const engine::SceneObject& object = transform.gameObject();
    const std::string path = parent + "/" + object.name;
    const glm::vec3 p = transform.position();
    char position[96];
    // Hexadecimal floating point shows every bit, so the smallest drift makes the text differ.
    // Three such numbers with their spaces take at most about 75 characters, which the buffer
    // holds.
    std::snprintf(position, sizeof position, " %a %a %a", p.x, p.y, p.z);  // exact, not rounded
    // Uses the state in the hierarchy, so an object switched off through a parent is marked too.
    out.push_back(path + (object.activeInHierarchy() ? "" : " (inactive)") + position);
    for (const engine::Transform* child : transform.children()) Describe(*child, path, out);
}

/// A game as the program plays one: the "Level" scene of the shipped assets, seeded, level 1.
class Game : public testing_support::GameFixture {
public:
    // The order matters: the generator is seeded and the progress reset before the scene loads, so
    // whatever loading draws or reads is the same in each game. The log is a member and subscribes
    // first, so it also hears input from the first frame on.
    explicit Game(uint32_t seed) : applied(engine) {
        engine.random().Seed(seed);
        GameData::SetLevelsFinished(0);
        engine.LoadSceneNow(1);
    }
    // GoogleTest leaves this pure virtual; an empty body lets a test create a Game as an ordinary
    // object.
    void TestBody() override {}
    using testing_support::EngineFixture::engine;

    Outcome Result() {
        // Copies everything out as text, so the outcome can be compared after the game is gone.
        Outcome outcome{engine.time().frameCount, {}};
        for (const engine::SceneObject* root : engine.RootObjects()) Describe(root->transform(), "", outcome.objects);
        return outcome;
    }
    InputSystem& input() { return engine.Service<InputSystem>(); }
    glm::ivec2 screen() { return engine.Service<engine::Graphics>().screenSize(); }

    AppliedLog applied;
};

/// Replays the file into a fresh game as the program does and says how it ended.
Outcome Replay(InputRecording recording, std::vector<InputRecording::TimedInput>* applied = nullptr) {
    // The header's seed and screen are read here and on the next line, before the recording is
    // moved into the replayer.
    Game game(recording.header.seed);
    // Set before the first frame, because recorded points are in pixels of that screen.
    game.engine.Service<engine::Graphics>().SetOffscreenSize(recording.header.screen);
    InputReplayer replayer(game.input(), std::move(recording));
    // Numbers frames from 1, as the file does. The step is fetched in the loop's condition, so an
    // empty result ends the loop without running a further frame.
    for (uint64_t frame = 1; const std::optional<float> delta = replayer.BeforeFrame(frame); ++frame)
        game.engine.Frame(*delta);
    if (applied) *applied = game.applied.inputs;
    return game.Result();
}

void ExpectSameOutcome(const Outcome& replayed, const Outcome& recorded) {
    EXPECT_EQ(replayed.frames, recorded.frames);
    // Guards the indexing below. As a fatal check in a helper it leaves just this function, and
    // the calling test goes on.
    ASSERT_EQ(replayed.objects.size(), recorded.objects.size());
    for (size_t i = 0; i < recorded.objects.size(); ++i)
        if (replayed.objects[i] != recorded.objects[i]) {
            // Reports the first difference and stops, since once two games part, many later
            // objects are likely to differ as well.
            ADD_FAILURE() << "object " << i << " of " << recorded.objects.size() << " differs:\n  recorded "
                          << recorded.objects[i] << "\n  replayed " << replayed.objects[i];
            return;
        }
}

TEST(RecordedGameTest, AReplayedFilePlaysTheGameTheSameWay) {
    const fs::path folder = testing_support::MakeUniqueFolder("recorded-game");
    const fs::path path = folder / "take.txt";
    constexpr uint32_t SEED = 20240611;
    constexpr uint64_t FRAMES = 420;
    // Two drags above the shooter (at the bottom centre), each let go to fire, on an uneven clock.
    struct Drag {
        uint64_t press, release;
        glm::vec2 from, to;
    };
    // The drags last 12 and 15 frames, far enough apart that they do not overlap.
    const Drag drags[] = {{100, 112, {270, 300}, {200, 520}}, {230, 245, {300, 250}, {390, 600}}};

    Outcome recorded;
    std::vector<InputRecording::TimedInput> recordedInputs;
    {
        Game game(SEED);
        // Declared after the game, so it is destroyed first and the file is complete when the
        // block ends.
        InputRecorder recorder(game.engine, path.string(), {SEED, game.screen(), 1});
        for (uint64_t frame = 1; frame <= FRAMES; ++frame) {
            for (const Drag& drag : drags) {
                if (frame < drag.press || frame > drag.release) continue;
                // Runs from 0 at the press to 1 at the release. In frame 106 of the first drag it
                // is 6/12 = 0.5, which puts the pointer at (235, 410). The casts come before the
                // division, which would otherwise drop the fraction.
                const float t = float(frame - drag.press) / float(drag.release - drag.press);
                const glm::vec2 at = drag.from + (drag.to - drag.from) * t;
                // Exactly one of the three conditions holds in each frame of a drag, so it sends a
                // single event per frame.
                if (frame == drag.press) game.input().Press(at);
                if (frame > drag.press && frame < drag.release) game.input().Move(at);
                if (frame == drag.release) game.input().Release(at);
            }
            // Two lengths of frame alternate, so a replay that ignored the recorded steps and used
            // a fixed one would drift away.
            game.engine.Frame(frame % 3 == 0 ? 1.0f / 50 : 1.0f / 60);
        }
        // Taken inside the block, while the game still exists.
        recorded = game.Result();
        recordedInputs = game.applied.inputs;
    }
    // The drags send 13 and 16 events, 29 in all; this catches a run in which the input did not
    // arrive.
    ASSERT_GT(recordedInputs.size(), 20u);

    std::vector<InputRecording::TimedInput> replayedInputs;
    const InputRecording recording = InputRecording::Load(path.string());
    ExpectSameOutcome(Replay(recording, &replayedInputs), recorded);
    EXPECT_EQ(replayedInputs, recordedInputs) << "each event lands in the frame it was recorded in";

    // The drags mattered: without them the same frames end elsewhere, so the match above is real.
    InputRecording withoutInput = recording;
    // The time steps stay, so both runs have the same number of frames and any difference comes
    // from the missing input.
    withoutInput.inputs.clear();
    EXPECT_NE(Replay(withoutInput).objects, recorded.objects);
    fs::remove_all(folder);
}

}  // namespace

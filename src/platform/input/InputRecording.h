#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"

namespace engine {

/// A session as a replay needs it: how the game was started (the header), each frame's time step,
/// and every piece of input in the frame whose input stage applied it. Frames count from 1, the
/// first frame recorded.
///
/// On disk it is text a tester can read and edit, one item a line ('#' starts a comment line):
///
///     bubbles-recording 1
///     seed 12345
///     screen 540 960
///     level 3
///     frame 1 dt 0.016666668
///     press 1 270 300.5
///     key-down 1 `
///
/// Numbers are written in their shortest form that reads back to the same float, so a replay
/// steps with exactly the recorded time steps and points.
class InputRecording {
public:
    static constexpr int VERSION = 1;
    static constexpr std::string_view MAGIC = "bubbles-recording";
    /// The longest time step a file may hold, in seconds. The game clock already caps a frame at a
    /// third of a second; a longer real step (a machine waking from sleep) only moves real time on.
    static constexpr float MAX_DELTA = 60.0f;

    struct Header {
        uint32_t seed = 0;
        glm::ivec2 screen{0};          ///< output pixels
        std::optional<int32_t> level;  ///< the level asked for on the command line
        bool operator==(const Header&) const = default;
    };
    struct TimedInput {
        uint64_t frame = 0;
        InputSystem::InputEvent event;
        bool operator==(const TimedInput&) const = default;
    };

    /// Why a file cannot be replayed: which file, which line (0 for the file as a whole) and what.
    class ParseError : public std::runtime_error {
    public:
        ParseError(std::string file, size_t line, std::string reason);
        const std::string& file() const { return _file; }
        size_t line() const { return _line; }
        const std::string& reason() const { return _reason; }

    private:
        std::string _file;
        size_t _line;
        std::string _reason;
    };

    Header header;
    std::vector<float> deltas;       ///< frame n's time step at index n - 1
    std::vector<TimedInput> inputs;  ///< by frame, in the order they were applied

    /// Reads and checks a file; throws ParseError.
    static InputRecording Load(const std::string& path);
    /// Checks text that came from `source` (named in the errors); throws ParseError. A last line
    /// without its line end was cut off while written: it is left out with a logged warning, and
    /// so is the frame whose input it held, so the recording ends with its last whole frame.
    static InputRecording Parse(std::string_view text, const std::string& source);

    // The lines of a file, each ending in a newline, as the recorder streams them.
    static std::string HeaderLines(const Header& header);
    static std::string FrameLine(uint64_t frame, float delta);
    static std::string InputLine(uint64_t frame, const InputSystem::InputEvent& event);
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/events/Connection.h"
#include "platform/input/InputRecording.h"

namespace engine {

class Engine;

/// Streams a session to a file as it is played (the format is InputRecording's): the header at
/// once, then at each frame's input stage its time step and every event the input system
/// applied, whatever queued it (the window, a test, a replay). Each frame is on disk before the
/// game goes on with it, so a crash or a closed window still leaves a file that replays up to
/// that frame. Frames count from the first one run after the recorder was made.
class InputRecorder {
public:
    /// Replaces `path`; throws std::runtime_error naming the file when it cannot be written.
    InputRecorder(Engine& engine, const std::string& path, const InputRecording::Header& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    const std::string& path() const { return _path; }

private:
    void Note(const InputSystem::InputEvent& event);
    void EndInputStage();
    uint64_t WriteFrameLine();

    Engine& _engine;
    std::string _path;
    std::ofstream _file;
    uint64_t _framesBefore;   // frames the engine ran before recording began
    uint64_t _lastFrame = 0;  // the frame whose line is written last
    bool _reportedFailure = false;
    Connection _applied;
    int _hook = 0;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <optional>

#include "platform/input/InputRecording.h"

namespace engine {

class InputSystem;

/// Plays a recording back, frame by frame: before each frame the caller asks for it, the frame's
/// events are queued so that its input stage applies them, and its time step comes back for the
/// caller to run the frame with. While it plays, the window's own input is ignored; once the
/// recording is over (or the replayer is gone) the player has it back.
class InputReplayer {
public:
    InputReplayer(InputSystem& input, InputRecording recording);
    ~InputReplayer();
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    /// Queues the events of `frame` (1 = the first recorded frame) and returns its time step;
    /// nothing past the last frame.
    std::optional<float> BeforeFrame(uint64_t frame);
    uint64_t recordedFrames() const { return _recording.deltas.size(); }
    const InputRecording& recording() const { return _recording; }

private:
    void GiveInputBack();

    InputSystem& _input;
    InputRecording _recording;
    bool _liveWasIgnored;
    bool _playing = true;
};

}  // namespace engine

/*
 * Feeds a recording to the input system frame by frame, with live input ignored from construction
 * until a frame past the end is asked for or the object is destroyed.
 */
#include "platform/input/InputReplayer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/input/InputSystem.h"

namespace engine {

namespace {
bool EarlierFrame(const InputRecording::TimedInput& a, const InputRecording::TimedInput& b) {
    return a.frame < b.frame;
}
}  // namespace

InputReplayer::InputReplayer(InputSystem& input, InputRecording recording)
    : _input(input), _recording(std::move(recording)), _liveWasIgnored(input.liveInputIgnored()) {
    // A parsed file is in order already; one put together in code need not be.
    std::stable_sort(_recording.inputs.begin(), _recording.inputs.end(), EarlierFrame);
    _input.IgnoreLiveInput(true);
}

InputReplayer::~InputReplayer() { GiveInputBack(); }

void InputReplayer::GiveInputBack() {
    // Restores the setting once only, so after playback has ended the destructor does not
    // overwrite a later change to it.
    if (!_playing) return;
    _playing = false;
    _input.IgnoreLiveInput(_liveWasIgnored);
}

std::optional<float> InputReplayer::BeforeFrame(uint64_t frame) {
    if (frame == 0) throw std::invalid_argument("recorded frames count from 1");
    if (frame > recordedFrames()) {
        GiveInputBack();
        return std::nullopt;
    }
    // Only frames are compared, so the key's event is irrelevant and a frame without input gives
    // an empty range.
    const InputRecording::TimedInput key{frame, {}};
    const auto [first, last] = std::equal_range(_recording.inputs.begin(), _recording.inputs.end(), key, EarlierFrame);
    for (auto it = first; it != last; ++it) _input.Inject(it->event);
    return _recording.deltas[frame - 1];
}

}  // namespace engine

#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/core/Engine.h"

namespace engine {

InputRecorder::InputRecorder(Engine& engine, const std::string& path, const InputRecording::Header& header)
    : _engine(engine), _path(path), _framesBefore(engine.time().frameCount) {
    _file.open(path, std::ios::binary | std::ios::trunc);
    if (!_file) throw std::runtime_error(path + ": cannot be written: " + std::strerror(errno));
    _file << InputRecording::HeaderLines(header);
    _file.flush();
    // Made first, so its input stage has applied the frame's events when our hook runs.
    InputSystem& input = engine.Service<InputSystem>();
    _applied = input.OnApplied.Subscribe([this](const InputSystem::InputEvent& event) { Note(event); });
    _hook = engine.AddHook(FrameStage::Input, [this] { EndInputStage(); });
}

InputRecorder::~InputRecorder() {
    _engine.RemoveHook(_hook);
    _file.flush();
}

uint64_t InputRecorder::WriteFrameLine() {
    const uint64_t frame = _engine.time().frameCount - _framesBefore;
    if (frame != _lastFrame) {
        // The delta the engine stepped with, so a replay that passes it back steps the same way.
        // The program never steps longer than a file may hold; a longer step fed in by hand is
        // written at the bound, which differs from it in real time only, not in game time.
        const float delta = std::min(_engine.time().unscaledDeltaTime, InputRecording::MAX_DELTA);
        _file << InputRecording::FrameLine(frame, delta);
        _lastFrame = frame;
    }
    return frame;
}

void InputRecorder::Note(const InputSystem::InputEvent& event) {
    _file << InputRecording::InputLine(WriteFrameLine(), event);
}

void InputRecorder::EndInputStage() {
    WriteFrameLine();
    _file.flush();
    if (!_file && !_reportedFailure) {
        Log::Error("the recording " + _path + " could not be written on: " + std::strerror(errno));
        _reportedFailure = true;
    }
}

}  // namespace engine

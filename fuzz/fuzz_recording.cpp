// Recordings both ways. The input as a file --replay reads: either a ParseError naming a line, or a
// session that, written back out line by line as the recorder writes it, reads back the same (and
// writes the same text). The input as a session the recorder saw (any key code, any point, time
// steps up to a second): written out, it reads back the same.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzFolder.h"
#include "platform/Log.h"
#include "platform/input/InputRecording.h"

namespace {

using engine::InputRecording;

/// The file the recorder writes for `recording`: the header, then each frame's line followed by the
/// input it applied.
std::string Written(const InputRecording& recording) {
    std::string text = InputRecording::HeaderLines(recording.header);
    size_t next = 0;
    for (uint64_t frame = 1; frame <= recording.deltas.size(); ++frame) {
        text += InputRecording::FrameLine(frame, recording.deltas[frame - 1]);
        for (; next < recording.inputs.size() && recording.inputs[next].frame == frame; ++next)
            text += InputRecording::InputLine(frame, recording.inputs[next].event);
    }
    if (next != recording.inputs.size()) FuzzFailure("an input belongs to no frame of the recording");
    return text;
}

InputRecording Parse(std::string_view text, const char* what) {
    try {
        return InputRecording::Parse(text, "fuzz-input");
    } catch (const InputRecording::ParseError& e) {
        if (e.reason().empty()) FuzzFailure(std::string(what) + ": a ParseError without a reason");
        throw;
    } catch (const std::exception& e) {
        FuzzFailure(std::string(what) + ": the reader threw something other than a ParseError: " + e.what());
    }
}

/// A session as the recorder could meet it, drawn from the input's bytes.
InputRecording Session(const uint8_t* data, size_t size) {
    FuzzedDataProvider bytes(data, size);
    InputRecording recording;
    recording.header.seed = bytes.ConsumeIntegral<uint32_t>();
    recording.header.screen = {bytes.ConsumeIntegralInRange(1, 16384), bytes.ConsumeIntegralInRange(1, 16384)};
    if (bytes.ConsumeBool()) recording.header.level = bytes.ConsumeIntegralInRange<int32_t>(1, 1000000);
    using Kind = engine::InputSystem::InputEvent::Kind;
    for (uint64_t frame = 1; frame <= 64 && bytes.remaining_bytes() > 0; ++frame) {
        recording.deltas.push_back(bytes.ConsumeFloatingPointInRange(0.0f, 1.0f));
        for (int n = bytes.ConsumeIntegralInRange(0, 3); n > 0; --n) {
            engine::InputSystem::InputEvent event{static_cast<Kind>(bytes.ConsumeIntegralInRange(0, 6))};
            if (event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) {
                event.key = bytes.ConsumeIntegral<int32_t>();
            } else if (event.kind != Kind::Leave && event.kind != Kind::Return) {
                event.point = {bytes.ConsumeFloatingPointInRange(-1e6f, 1e6f),
                               bytes.ConsumeFloatingPointInRange(-1e6f, 1e6f)};
            }
            recording.inputs.push_back({frame, event});
        }
    }
    return recording;
}

/// Fails unless `recording` written out reads back the same; `what` says where it came from.
void CheckRoundTrip(const InputRecording& recording, const char* what) {
    const std::string text = Written(recording);
    InputRecording again;
    try {
        again = Parse(text, what);
    } catch (const InputRecording::ParseError& e) {
        FuzzFailure(std::string(what) + " written back does not read back: " + e.what() + "\n--- written:\n" +
                    text.substr(0, 4000));
    }
    if (!(again.header == recording.header)) FuzzFailure(std::string(what) + ": the header reads back different");
    if (again.deltas != recording.deltas) FuzzFailure(std::string(what) + ": the time steps read back different");
    for (size_t i = 0; i < std::min(again.inputs.size(), recording.inputs.size()); ++i) {
        if (!(again.inputs[i] == recording.inputs[i])) {
            const auto& a = recording.inputs[i];
            const auto& b = again.inputs[i];
            FuzzFailure(std::string(what) + ": input " + std::to_string(i) + " reads back different: frame " +
                        std::to_string(a.frame) + " kind " + std::to_string(int(a.event.kind)) + " key " +
                        std::to_string(a.event.key) + " became frame " + std::to_string(b.frame) + " kind " +
                        std::to_string(int(b.event.kind)) + " key " + std::to_string(b.event.key) + "\n--- written:\n" +
                        text.substr(0, 4000));
        }
    }
    if (again.inputs.size() != recording.inputs.size())
        FuzzFailure(std::string(what) + ": inputs were lost or gained on the way back");
    if (Written(again) != text) FuzzFailure(std::string(what) + " written back twice is not the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    InputRecording recording;
    bool read = true;
    try {
        recording = Parse(std::string_view(reinterpret_cast<const char*>(data), size), "the input");
    } catch (const InputRecording::ParseError&) {
        read = false;
    }
    if (read) {
        for (const float delta : recording.deltas)
            if (!std::isfinite(delta) || delta < 0) FuzzFailure("a time step that is not a finite number of seconds");
        CheckRoundTrip(recording, "the recording read");
    }
    CheckRoundTrip(Session(data, size), "a recorded session");
    return 0;
}

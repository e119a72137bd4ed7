#pragma once
#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace engine {

/// For tests: keeps every preset that got through the global switch, with its frame.
class RecordingHapticsBackend : public HapticsBackend {
public:
    struct Record {
        HapticPreset preset;
        uint64_t frame;
    };
    void Play(HapticPreset preset, uint64_t frame) override { _plays.push_back({preset, frame}); }
    std::string_view name() const override { return "recording"; }
    const std::vector<Record>& plays() const { return _plays; }

private:
    std::vector<Record> _plays;
};

}  // namespace engine

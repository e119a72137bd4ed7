#pragma once
#include <cstdint>
#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace engine {

/// Vibration through the browser (navigator.vibrate): a phone's motor has one strength, so each
/// preset is a pattern of on and off times instead, a strong one longer, a notification a rhythm
/// of pulses. Where the browser has no vibration the request is dropped by the page.
class VibrationBackend : public HapticsBackend {
public:
    /// On and off times in milliseconds, starting with on; empty for None.
    static std::vector<int> PatternFor(HapticPreset preset);

    void Play(HapticPreset preset, uint64_t frame) override;
    std::string_view name() const override { return "browser vibration"; }
};

}  // namespace engine

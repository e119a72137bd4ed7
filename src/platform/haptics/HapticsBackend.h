#pragma once
#include <cstdint>
#include <string_view>

#include "platform/haptics/HapticPreset.h"

namespace engine {

/// Where vibration requests go: a rumble device, nothing, or a recorder for tests.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// `frame` is the engine frame the request was made in.
    virtual void Play(HapticPreset preset, uint64_t frame) = 0;
    virtual std::string_view name() const = 0;
};

}  // namespace engine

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

/// For devices without a vibration motor.
class NullHapticsBackend : public HapticsBackend {
public:
    void Play(HapticPreset, uint64_t) override {}
    std::string_view name() const override { return "none"; }
};

}  // namespace engine

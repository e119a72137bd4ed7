#pragma once
#include "platform/haptics/HapticsBackend.h"

namespace engine {

/// For devices without a vibration motor.
class NullHapticsBackend : public HapticsBackend {
public:
    void Play(HapticPreset, uint64_t) override {}
    std::string_view name() const override { return "none"; }
};

}  // namespace engine

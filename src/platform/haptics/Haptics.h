#pragma once
#include "platform/haptics/HapticPreset.h"

namespace engine {

/// The haptics library as game code sees it: a global switch and a play-a-preset request, on the
/// running engine's HapticsSystem. While the switch is off no preset reaches the device.
struct Haptics {
    static void SetHapticsActive(bool active);
    static bool hapticsActive();
    static void Play(HapticPreset preset);
};

}  // namespace engine

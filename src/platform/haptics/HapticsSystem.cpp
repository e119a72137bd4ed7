#include "platform/haptics/HapticsSystem.h"

#include "platform/core/Engine.h"
#include "platform/haptics/NullHapticsBackend.h"
#include "platform/haptics/RumbleBackend.h"
#include "platform/haptics/VibrationBackend.h"

namespace engine {

void HapticsSystem::Play(HapticPreset preset) {
    if (!_active) return;
    backend().Play(preset, _engine.time().frameCount);
}

HapticsBackend& HapticsSystem::backend() {
    if (!_backend) {
#ifdef __EMSCRIPTEN__
        // A browser has no rumble devices for SDL to find, but a phone's browser can vibrate.
        _backend = std::make_unique<VibrationBackend>();
#else
        std::unique_ptr<HapticsBackend> rumble = RumbleBackend::Open();
        _backend = rumble ? std::move(rumble) : std::make_unique<NullHapticsBackend>();
#endif
    }
    return *_backend;
}

}  // namespace engine

#include "platform/haptics/HapticsSystem.h"

#include "platform/core/Engine.h"
#include "platform/haptics/NullHapticsBackend.h"
#include "platform/haptics/RumbleBackend.h"

namespace engine {

void HapticsSystem::Play(HapticPreset preset) {
    if (!_active) return;
    backend().Play(preset, _engine.time().frameCount);
}

HapticsBackend& HapticsSystem::backend() {
    if (!_backend) {
        std::unique_ptr<HapticsBackend> rumble = RumbleBackend::Open();
        _backend = rumble ? std::move(rumble) : std::make_unique<NullHapticsBackend>();
    }
    return *_backend;
}

}  // namespace engine

#pragma once
#include <memory>

#include "platform/haptics/HapticsBackend.h"

namespace engine {

class Engine;

/// The vibration output of one engine (an engine service), behind the global on/off switch
/// (on at start). The device is looked for on the first request that gets through: SDL rumble
/// where a device has it, else nothing. Tests install a RecordingHapticsBackend.
class HapticsSystem {
public:
    explicit HapticsSystem(Engine& engine) : _engine(engine) {}

    void SetActive(bool active) { _active = active; }
    bool active() const { return _active; }
    /// Passes the preset to the device, unless the switch is off.
    void Play(HapticPreset preset);

    void UseBackend(std::unique_ptr<HapticsBackend> backend) { _backend = std::move(backend); }
    HapticsBackend& backend();

private:
    Engine& _engine;
    std::unique_ptr<HapticsBackend> _backend;
    bool _active = true;
};

}  // namespace engine

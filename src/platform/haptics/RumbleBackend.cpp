/*
 * Plays presets as single rumble pulses through SDL. Open picks the first device that can rumble,
 * trying haptic devices before game controllers, and the backend then holds exactly one of the two
 * handles. Play turns a preset into a strength and a duration and sends it to that device.
 */
#include "platform/haptics/RumbleBackend.h"

#include <SDL.h>

#include <string>

#include "platform/Log.h"

namespace engine {

RumbleBackend::Pulse RumbleBackend::PulseFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {0.25f, 15};
        case HapticPreset::Success: return {0.5f, 60};
        case HapticPreset::Warning: return {0.65f, 90};
        case HapticPreset::Failure: return {0.85f, 140};
        case HapticPreset::LightImpact: return {0.3f, 25};
        case HapticPreset::MediumImpact: return {0.55f, 35};
        case HapticPreset::HeavyImpact: return {0.9f, 50};
        case HapticPreset::RigidImpact: return {1.0f, 20};  // short and hard
        case HapticPreset::SoftImpact: return {0.4f, 70};   // long and gentle
        case HapticPreset::None: return {0.0f, 0};
    }
    return {0.0f, 0};
}

std::unique_ptr<RumbleBackend> RumbleBackend::Open() {
    // SDL counts subsystem starts, so a successful one here is matched by one quit, either below
    // when no device is found or in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) < 0) {
        Log::Info(std::string("haptics: no haptics system (") + SDL_GetError() + ")");
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        // Support alone is not enough: SDL needs rumble initialised on the device before it can
        // play, so a device failing either step is closed and skipped.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            return std::unique_ptr<RumbleBackend>(new RumbleBackend(haptic, nullptr));
        SDL_HapticClose(haptic);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE)
            return std::unique_ptr<RumbleBackend>(new RumbleBackend(nullptr, controller));
        SDL_GameControllerClose(controller);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

RumbleBackend::~RumbleBackend() {
    if (_haptic) SDL_HapticClose(_haptic);
    if (_controller) SDL_GameControllerClose(_controller);
    // Comes last, since the device must be closed while its subsystem is still running.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void RumbleBackend::Play(HapticPreset preset, uint64_t) {
    const Pulse pulse = PulseFor(preset);
    if (pulse.milliseconds == 0) return;
    if (_haptic) {
        SDL_HapticRumblePlay(_haptic, pulse.strength, pulse.milliseconds);
    } else if (_controller) {
        // Scales 0..1 to the 16-bit motor range, dropping the fraction: 0.5 gives 32767 and 1.0
        // gives 65535. Both motors get the same value.
        const auto motor = static_cast<Uint16>(pulse.strength * 0xFFFF);
        SDL_GameControllerRumble(_controller, motor, motor, pulse.milliseconds);
    }
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>

#include "platform/haptics/HapticsBackend.h"

// SDL's own tags for its handles, declared so that this header need not include SDL.
struct _SDL_Haptic;          // NOLINT(bugprone-reserved-identifier): the name is SDL's
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): the name is SDL's

namespace engine {

/// Vibration through SDL: the first haptic device that can rumble, else the first game controller
/// with rumble motors. Each preset maps to one pulse of a strength and a length.
class RumbleBackend : public HapticsBackend {
public:
    struct Pulse {
        float strength;  ///< 0 to 1
        uint32_t milliseconds;
    };
    static Pulse PulseFor(HapticPreset preset);

    /// The first device that rumbles, or null when there is none.
    static std::unique_ptr<RumbleBackend> Open();
    ~RumbleBackend() override;
    RumbleBackend(const RumbleBackend&) = delete;
    RumbleBackend& operator=(const RumbleBackend&) = delete;

    void Play(HapticPreset preset, uint64_t frame) override;
    std::string_view name() const override { return "SDL rumble"; }

private:
    RumbleBackend(_SDL_Haptic* haptic, _SDL_GameController* controller) : _haptic(haptic), _controller(controller) {}
    _SDL_Haptic* _haptic;
    _SDL_GameController* _controller;
};

}  // namespace engine

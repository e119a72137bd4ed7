#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

/// One sound effect as the audio manager plays it: no clip means that moment stays silent.
struct AudioData {
    std::shared_ptr<const engine::AudioClip> audioClip;
    /// Handed to the audio source unchanged (0 to 2; the mixer hears anything above 1 as 1).
    float volume = 1.0f;
};

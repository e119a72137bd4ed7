#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace engine {

class AudioClip;

/// Plays a clip from a scene object. Its settings are read when Play starts a sound. A looping
/// source is never cut to make room for other sounds; a non-looping one may lose its channel,
/// oldest first, when all 32 are busy. Everything it plays stops when it is disabled, its object
/// is deactivated or either is destroyed.
class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    /// A copy has the same settings and plays nothing yet.
    AudioSource(const AudioSource& other)
        : Behaviour(other),
          clip(other.clip),
          pitch(other.pitch),
          volume(other.volume),
          loop(other.loop),
          playOnEnable(other.playOnEnable) {}

    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;   ///< 1.05 plays 5 % faster and higher, lasting 1/1.05 as long
    float volume = 1.0f;  ///< 0 to 1; values above are heard as 1
    bool loop = false;
    /// Starts playing each time the source is enabled (music placed in a scene).
    bool playOnEnable = false;

    /// Starts `clip` from its beginning, stopping what Play started before. Does nothing without a
    /// clip or while disabled or inactive.
    void Play();
    /// Stops everything this source plays, one-shots included.
    void Stop();
    /// The sound started by Play is still playing.
    bool isPlaying() const;
    /// Plays `clip` once on top of whatever plays (at this source's pitch, volume × volumeScale).
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceId _voice = 0;
    std::vector<VoiceId> _oneShots;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

/// Identifies a sound that was started; 0 is "nothing playing".
using VoiceId = uint64_t;

struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;
    float volume = 1.0f;  ///< 0 to 1 (clamped by the backend)
    bool loop = false;
    /// Never cut to make room for another sound (music, loops). Other voices may be stolen, oldest first.
    bool keep = false;
    uint64_t frame = 0;  ///< the frame it was asked for in
};

/// Where sounds go: SDL_mixer, nothing, or a recorder for tests. One per engine, owned by its
/// AudioSystem; used on the main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// 0 when the sound could not start (every channel holds a kept voice, or no device).
    virtual VoiceId Play(const PlayRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetMuted(bool muted) = 0;
    /// Paused, what plays holds where it is (the music too) and goes on from there when resumed;
    /// sounds started while paused play.
    virtual void SetPaused(bool paused) = 0;
    /// Once per frame, with the real (unscaled) frame time: finished voices free their channels.
    virtual void Update(float realDelta) = 0;
    virtual std::string_view name() const = 0;
};

}  // namespace engine

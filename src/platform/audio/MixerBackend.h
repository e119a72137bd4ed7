#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ChannelTable.h"

struct Mix_Chunk;

namespace engine {

/// Plays through SDL_mixer on 32 channels, opened in the clips' own format (16-bit stereo, 44.1 kHz,
/// no format changes allowed, so SDL converts for the device). Pitch is applied by resampling the
/// clip's samples for each voice. Finished voices are collected in Update (polled, never from
/// SDL_mixer's audio-thread callback).
class MixerBackend : public AudioBackend {
public:
    static constexpr int CHANNELS = 32;

    /// Opens the audio device, or returns null (the reason logged) when there is none.
    static std::unique_ptr<MixerBackend> Open();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    void Update(float realDelta) override;
    std::string_view name() const override { return "SDL_mixer"; }

private:
    MixerBackend();
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive while they play at pitch 1
        std::vector<int16_t> resampled;
        Mix_Chunk* chunk = nullptr;
    };
    void Free(int channel);
    void Reap();

    ChannelTable _channels{CHANNELS};
    std::vector<Voice> _voices;  // by channel
    VoiceId _nextVoice = 1;
};

}  // namespace engine

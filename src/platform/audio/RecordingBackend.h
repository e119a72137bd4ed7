#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ChannelTable.h"

namespace engine {

/// For tests: records every sound asked for and plays it on a model of the mixer's channels (the
/// same ChannelTable policy), each voice lasting its resampled length in real time.
class RecordingBackend : public AudioBackend {
public:
    struct Record {
        std::string clip;  ///< the clip's name
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
        uint64_t frame = 0;
        float length = 0.0f;   ///< seconds it plays for at its pitch (per loop)
        bool muted = false;    ///< the master switch was off
        bool started = false;  ///< false: refused (every channel held a kept voice)
    };

    explicit RecordingBackend(int channels = 32) : _channels(channels), _voices(static_cast<size_t>(channels)) {}

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override { return _channels.ChannelOf(voice) >= 0; }
    void SetMuted(bool muted) override { _muted = muted; }
    /// Voices playing when paused hold (they do not run out) until resumed.
    void SetPaused(bool paused) override;
    bool paused() const { return _paused; }
    void Update(float realDelta) override;
    std::string_view name() const override { return "recording"; }

    const std::vector<Record>& plays() const { return _plays; }
    /// Voices cut short to make room for others.
    int stolen() const { return _stolen; }
    int playingCount() const;

private:
    struct Voice {
        double remaining = 0.0;
        bool loop = false;
        bool held = false;  // paused
    };
    ChannelTable _channels;
    std::vector<Voice> _voices;  // by channel
    std::vector<Record> _plays;
    VoiceId _nextVoice = 1;
    int _stolen = 0;
    bool _muted = false;
    bool _paused = false;
};

}  // namespace engine

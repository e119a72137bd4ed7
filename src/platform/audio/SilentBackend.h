#pragma once
#include "platform/audio/AudioBackend.h"

namespace engine {

/// Used when no audio device opens: every sound is accepted and nothing plays.
class SilentBackend : public AudioBackend {
public:
    VoiceId Play(const PlayRequest&) override { return 0; }
    void Stop(VoiceId) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetMuted(bool) override {}
    void SetPaused(bool) override {}
    void Update(float) override {}
    std::string_view name() const override { return "silent"; }
};

}  // namespace engine

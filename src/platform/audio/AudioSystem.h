#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {

class Engine;

/// The sound output of one engine (an engine service). The backend is chosen on first use:
/// SDL_mixer when the audio device opens, else a silent one (logged, never fatal). Tests install
/// a RecordingBackend with UseBackend before anything plays. Voices are collected once per frame,
/// at the start of the frame, with the real frame time.
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Replaces the backend (what the old one played stops with it).
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();
    /// The installed backend as T, or null.
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(&backend());
    }

    /// Stamps the request with the current frame and plays it.
    VoiceId Play(PlayRequest request);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;

    /// The master switch: muted, sounds still start (and finish on time) but are not heard.
    void SetMuted(bool muted);
    bool muted() const { return _muted; }
    /// Everything playing holds where it is until resumed (the player switched away).
    void SetPaused(bool paused);
    bool paused() const { return _paused; }

private:
    Engine& _engine;
    int _hook = 0;
    std::unique_ptr<AudioBackend> _backend;
    bool _muted = false;
    bool _paused = false;
};

}  // namespace engine

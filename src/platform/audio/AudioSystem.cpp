/*
 * Passes sound requests to a single backend, which is opened by the first call that needs one. A
 * hook in the Input stage gives that backend the unscaled frame time, so voices still run out
 * while game time is slowed or stopped.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/MixerBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : _engine(engine) {
    _hook = engine.AddHook(FrameStage::Input, [this] {
        if (_backend) _backend->Update(_engine.time().unscaledDeltaTime);
    });
}

// The hook captures `this`, so it must not outlive the system.
AudioSystem::~AudioSystem() { _engine.RemoveHook(_hook); }

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    _backend.reset();  // close the old device before a new one opens
    _backend = std::move(backend);
    // A mute chosen before this backend existed reaches it here.
    if (_backend) _backend->SetMuted(_muted);
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    if (_backend) _backend->SetPaused(paused);
}

AudioBackend& AudioSystem::backend() {
    if (!_backend) {
        std::unique_ptr<AudioBackend> mixer = MixerBackend::Open();
        UseBackend(mixer ? std::move(mixer) : std::make_unique<SilentBackend>());
    }
    return *_backend;
}

VoiceId AudioSystem::Play(PlayRequest request) {
    request.frame = _engine.time().frameCount;
    return backend().Play(request);
}

void AudioSystem::Stop(VoiceId voice) {
    // Tests _backend instead of calling backend(), so a stop never opens the audio device.
    if (voice && _backend) _backend->Stop(voice);
}

bool AudioSystem::IsPlaying(VoiceId voice) const { return voice && _backend && _backend->IsPlaying(voice); }

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    if (_backend) _backend->SetMuted(muted);
}

}  // namespace engine

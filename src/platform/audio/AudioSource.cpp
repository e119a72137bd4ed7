/*
 * Turns the source's settings into voices on the engine's AudioSystem and keeps their ids, so that
 * Stop can end them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name + "': cannot play while disabled or inactive");
        return;
    }
    AudioSystem& audio = gameObject().engine().Service<AudioSystem>();
    audio.Stop(_voice);
    // `loop` is passed for the keep flag as well, so a looping sound cannot lose its channel to a
    // newer one.
    _voice = audio.Play({clip, pitch, volume, loop, loop});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem& audio = gameObject().engine().Service<AudioSystem>();
    // Ids of finished one-shots are dropped on each new shot, or the list would grow until the
    // next Stop.
    std::erase_if(_oneShots, [&](VoiceId v) { return !audio.IsPlaying(v); });
    if (VoiceId voice = audio.Play({std::move(oneShot), pitch, volume * volumeScale, false, false}))
        _oneShots.push_back(voice);
}

void AudioSource::Stop() {
    AudioSystem* audio = gameObject().engine().FindService<AudioSystem>();
    if (audio) {
        audio->Stop(_voice);
        for (VoiceId v : _oneShots) audio->Stop(v);
    }
    // The ids are forgotten even without an audio system, so a stopped source holds no old voices.
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = gameObject().engine().FindService<AudioSystem>();
    return audio && audio->IsPlaying(_voice);
}

}  // namespace engine

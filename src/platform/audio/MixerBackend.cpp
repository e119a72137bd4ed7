#include "platform/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace engine {

namespace {
// Whether a failed open has kept its hold on SDL's audio subsystem.
bool s_heldAfterFailure = false;
}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Warning(std::string("audio: no audio system (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudioDevice(AudioClip::FREQUENCY, AUDIO_S16SYS, AudioClip::CHANNELS, 1024, nullptr, 0) < 0) {
        Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); playing silently");
        // Taking the subsystem down joins the driver's hot-plug thread, which sleeps in naps of
        // 100 ms (ALSA's does), so the first sound of a game without a device waited up to that
        // long for nothing. The first failure keeps its hold for the rest of the process; a later
        // one lets go of its own, which only counts down.
        if (s_heldAfterFailure) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_heldAfterFailure = true;
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // without it OGG clips fail to load; WAV still works
    return std::unique_ptr<MixerBackend>(new MixerBackend());
}

MixerBackend::MixerBackend() {
    Mix_AllocateChannels(CHANNELS);
    _voices.resize(CHANNELS);
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (int channel = 0; channel < CHANNELS; ++channel) Free(channel);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerBackend::Free(int channel) {
    Voice& voice = _voices[channel];
    if (voice.chunk) Mix_FreeChunk(voice.chunk);  // a QuickLoad chunk: frees the header, not our samples
    voice = {};
    _channels.Release(channel);
}

void MixerBackend::Reap() {
    for (int channel = 0; channel < CHANNELS; ++channel)
        if (_voices[channel].chunk && !Mix_Playing(channel)) Free(channel);
}

VoiceId MixerBackend::Play(const PlayRequest& request) {
    if (!request.clip || request.clip->frames() == 0) return 0;
    Reap();
    const VoiceId id = _nextVoice++;
    auto grant = _channels.Acquire(id, request.keep);
    if (!grant) return 0;
    if (grant->stolen) Mix_HaltChannel(grant->channel);  // synchronous: the old chunk is no longer read
    Voice old = std::move(_voices[grant->channel]);
    if (old.chunk) Mix_FreeChunk(old.chunk);

    Voice& voice = _voices[grant->channel];
    voice.clip = request.clip;
    const bool resample = request.clip->FramesAt(request.pitch) != request.clip->frames();
    if (resample) voice.resampled = request.clip->Resampled(request.pitch);
    const std::vector<int16_t>& samples = resample ? voice.resampled : request.clip->samples();
    voice.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                    static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    if (!voice.chunk) {
        Free(grant->channel);
        return 0;
    }
    Mix_Volume(grant->channel, static_cast<int>(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(grant->channel, voice.chunk, request.loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: cannot play '") + request.clip->name() + "': " + Mix_GetError());
        Free(grant->channel);
        return 0;
    }
    return id;
}

void MixerBackend::Stop(VoiceId voice) {
    const int channel = _channels.ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Free(channel);
}

bool MixerBackend::IsPlaying(VoiceId voice) const {
    const int channel = _channels.ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerBackend::SetMuted(bool muted) { Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME); }

// A paused channel still counts as playing, so Reap keeps its voice until it is resumed and ends.
void MixerBackend::SetPaused(bool paused) {
    if (paused) {
        // SDL_mixer marks a channel paused with the tick count: paused in SDL's first millisecond
        // (tick 0), a channel would not count as paused and play on.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void MixerBackend::Update(float) { Reap(); }

}  // namespace engine

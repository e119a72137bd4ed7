/*
 * Notes each request that has a clip, then models its voice: Play sets the seconds left, Update
 * counts them down and frees the channel when they run out.
 */
#include "platform/audio/RecordingBackend.h"

#include "platform/audio/AudioClip.h"

namespace engine {

VoiceId RecordingBackend::Play(const PlayRequest& request) {
    if (!request.clip) return 0;
    Record record{request.clip->name(), request.pitch, request.volume, request.loop, request.frame};
    // One second of sound, 44100 frames, gives 22050 frames at pitch 2 and so a length of 0.5.
    record.length =
        static_cast<float>(request.clip->FramesAt(request.pitch)) / static_cast<float>(AudioClip::FREQUENCY);
    record.muted = _muted;
    const VoiceId id = _nextVoice++;
    auto grant = _channels.Acquire(id, request.keep);
    record.started = grant.has_value();
    // Stored before the refusal below, so refused sounds are listed too.
    _plays.push_back(record);
    if (!grant) return 0;
    if (grant->stolen) ++_stolen;
    _voices[grant->channel] = {record.length, request.loop};
    return id;
}

void RecordingBackend::Stop(VoiceId voice) { _channels.Release(_channels.ChannelOf(voice)); }

void RecordingBackend::Update(float realDelta) {
    for (int channel = 0; channel < _channels.size(); ++channel) {
        if (_channels.VoiceOn(channel) == 0 || _voices[channel].loop || _voices[channel].held) continue;
        _voices[channel].remaining -= realDelta;
        // The tolerance ends a voice on time when rounding leaves a trace above zero.
        if (_voices[channel].remaining <= 1e-9) _channels.Release(channel);
    }
}

void RecordingBackend::SetPaused(bool paused) {
    _paused = paused;
    for (int channel = 0; channel < _channels.size(); ++channel)
        _voices[channel].held = paused && _channels.VoiceOn(channel) != 0;
}

int RecordingBackend::playingCount() const {
    int n = 0;
    for (int channel = 0; channel < _channels.size(); ++channel) n += _channels.VoiceOn(channel) != 0 ? 1 : 0;
    return n;
}

}  // namespace engine

#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {

std::runtime_error ClipError(const std::filesystem::path& path, const std::string& what) {
    return std::runtime_error("audio clip " + path.string() + ": " + what);
}

std::vector<int16_t> ConvertToClipFormat(const std::filesystem::path& path, const SDL_AudioSpec& source,
                                         const Uint8* data, Uint32 length) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS, AudioClip::CHANNELS,
                          AudioClip::FREQUENCY) < 0)
        throw ClipError(path, std::string("cannot convert its sample format: ") + SDL_GetError());
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw ClipError(path, std::string("cannot convert its samples: ") + SDL_GetError());
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<int16_t> samples(bytes / sizeof(int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    return samples;
}

std::vector<int16_t> LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec source;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &source, &data, &length))
        throw ClipError(path, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    try {
        auto samples = ConvertToClipFormat(path, source, data, length);
        SDL_FreeWAV(data);
        return samples;
    } catch (...) {
        SDL_FreeWAV(data);
        throw;
    }
}

bool MixerOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

std::vector<int16_t> LoadThroughMixer(const std::filesystem::path& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (!chunk) throw ClipError(path, std::string("cannot be decoded (") + Mix_GetError() + ")");
    // The mixer was opened in the clips' own format, so the decoded chunk is already in it.
    std::vector<int16_t> samples(chunk->alen / sizeof(int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples) : _name(std::move(name)), _samples(std::move(samples)) {
    _samples.resize(_samples.size() - _samples.size() % CHANNELS);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw ClipError(path, "file not found");
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<int16_t> samples;
    // Clips are often loaded before anything plays: open the running engine's audio first, so the
    // mixer is there to decode what SDL alone cannot read.
    if (extension != ".wav" && !MixerOpen() && Engine::HasCurrent()) Engine::Current().Service<AudioSystem>().backend();
    if (extension == ".wav") {
        samples = LoadWav(path);
    } else if (MixerOpen()) {
        samples = LoadThroughMixer(path);
    } else {
        Log::Warning("audio clip " + path.string() + ": no audio device to decode it with; it stays silent");
        return std::make_shared<AudioClip>(path.stem().string(), std::vector<int16_t>{});
    }
    if (samples.size() < CHANNELS) throw ClipError(path, "holds no audio");
    return std::make_shared<AudioClip>(path.stem().string(), std::move(samples));
}

float AudioClip::ClampPitch(float pitch) {
    if (!(pitch == pitch)) return 1.0f;  // NaN
    return std::clamp(pitch, 0.05f, 20.0f);
}

namespace {
/// The pitch as the decimal it was written as (1.05f is 1.0499999523): 1.05 then gives exactly
/// 1/1.05 of the frames.
double ExactPitch(float pitch) { return std::round(static_cast<double>(AudioClip::ClampPitch(pitch)) * 1e6) / 1e6; }
}  // namespace

size_t AudioClip::FramesAt(float pitch) const {
    const double p = ExactPitch(pitch);
    if (p == 1.0) return frames();
    return static_cast<size_t>(std::ceil(static_cast<double>(frames()) / p - 1e-7));
}

std::vector<int16_t> AudioClip::Resampled(float pitch) const {
    const double p = ExactPitch(pitch);
    const size_t in = frames();
    if (p == 1.0 || in == 0) return _samples;
    const size_t out = FramesAt(pitch);
    std::vector<int16_t> result(out * CHANNELS);
    for (size_t i = 0; i < out; ++i) {
        const double source = static_cast<double>(i) * p;
        const size_t a = std::min(static_cast<size_t>(source), in - 1);
        const size_t b = std::min(a + 1, in - 1);
        const double f = source - static_cast<double>(a);
        for (int c = 0; c < CHANNELS; ++c) {
            const double s = _samples[a * CHANNELS + c] * (1.0 - f) + _samples[b * CHANNELS + c] * f;
            result[i * CHANNELS + c] = static_cast<int16_t>(std::lround(s));
        }
    }
    return result;
}

}  // namespace engine

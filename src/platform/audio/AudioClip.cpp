#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/storage/AssetFolder.h"

namespace engine {

namespace {

std::runtime_error ClipError(const std::filesystem::path& path, const std::string& what) {
    return std::runtime_error("audio clip " + path.string() + ": " + what);
}

/// Minutes with one decimal, for the length cap's message.
std::string Minutes(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f minutes", seconds / 60.0);
    return text;
}

void CheckLength(const std::filesystem::path& path, double seconds) {
    if (seconds <= AudioClip::MAX_SECONDS) return;
    throw ClipError(path, "too long: " + Minutes(seconds) + ", more than the " + Minutes(AudioClip::MAX_SECONDS) +
                              " a clip may last");
}

/// The samples in the clip format, converted a piece at a time: the memory it takes is the result
/// (reserved once, at its size) and a few pieces, whatever the source's rate and format. Converting
/// the whole buffer in place would take it grown by the worst-case ratio on top of the result.
std::vector<int16_t> ConvertToClipFormat(const std::filesystem::path& path, const SDL_AudioSpec& source,
                                         const Uint8* data, Uint32 length) {
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
    if (frameBytes <= 0) throw ClipError(path, "holds no audio");
    if (source.freq < AudioClip::MIN_SOURCE_FREQUENCY || source.freq > AudioClip::MAX_SOURCE_FREQUENCY) {
        throw ClipError(path, "sample rate " + std::to_string(source.freq) + " Hz is outside " +
                                  std::to_string(AudioClip::MIN_SOURCE_FREQUENCY) + " to " +
                                  std::to_string(AudioClip::MAX_SOURCE_FREQUENCY) + " Hz");
    }
    const size_t frames = length / static_cast<Uint32>(frameBytes);
    CheckLength(path, static_cast<double>(frames) / source.freq);

    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(source.format, source.channels, source.freq, AUDIO_S16SYS, AudioClip::CHANNELS,
                           AudioClip::FREQUENCY),
        &SDL_FreeAudioStream);
    if (!stream) throw ClipError(path, std::string("cannot convert its sample format: ") + SDL_GetError());

    // The resampler holds back the last few milliseconds until more input follows, and a flush
    // does not give them: a tenth of a second of silence pushes them out, and the result is cut to
    // the length the ratio says. The slack covers that silence, so the vector never grows by
    // doubling near its end.
    constexpr size_t SLACK_FRAMES = AudioClip::FREQUENCY / 10 + 4096;
    const size_t expected =
        static_cast<size_t>(std::ceil(static_cast<double>(frames) * AudioClip::FREQUENCY / source.freq));
    std::vector<int16_t> samples;
    samples.reserve((expected + SLACK_FRAMES) * AudioClip::CHANNELS);
    const auto drain = [&] {
        for (int available = SDL_AudioStreamAvailable(stream.get()); available > 0;
             available = SDL_AudioStreamAvailable(stream.get())) {
            const size_t at = samples.size();
            samples.resize(at + static_cast<size_t>(available) / sizeof(int16_t));
            const int got = SDL_AudioStreamGet(stream.get(), samples.data() + at, available);
            if (got < 0) throw ClipError(path, std::string("cannot convert its samples: ") + SDL_GetError());
            samples.resize(at + static_cast<size_t>(got) / sizeof(int16_t));
            if (got == 0) break;
        }
    };
    const Uint32 piece = static_cast<Uint32>(frameBytes) * 16384;
    const Uint32 whole = static_cast<Uint32>(frames * static_cast<size_t>(frameBytes));
    for (Uint32 at = 0; at < whole; at += piece) {
        const Uint32 size = std::min(piece, whole - at);
        if (SDL_AudioStreamPut(stream.get(), data + at, static_cast<int>(size)) < 0)
            throw ClipError(path, std::string("cannot convert its samples: ") + SDL_GetError());
        drain();
    }
    const std::vector<Uint8> silence(static_cast<size_t>(source.freq / 10 + 1) * static_cast<size_t>(frameBytes),
                                     source.format == AUDIO_U8 ? Uint8{0x80} : Uint8{0});
    if (SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) < 0 ||
        SDL_AudioStreamFlush(stream.get()) < 0)
        throw ClipError(path, std::string("cannot convert its samples: ") + SDL_GetError());
    drain();
    samples.resize(std::min(samples.size(), expected * AudioClip::CHANNELS));
    return samples;
}

std::vector<int16_t> LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec source;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &source, &data, &length))
        throw ClipError(path, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, &SDL_FreeWAV);
    return ConvertToClipFormat(path, source, data, length);
}

bool MixerOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

std::vector<int16_t> LoadThroughMixer(const std::filesystem::path& path) {
    const std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk(Mix_LoadWAV(path.string().c_str()),
                                                                     &Mix_FreeChunk);
    if (!chunk) throw ClipError(path, std::string("cannot be decoded (") + Mix_GetError() + ")");
    // The mixer decodes the whole file before its length is known; the cap on the file's size bounds that.
    constexpr double BYTES_PER_SECOND = sizeof(int16_t) * AudioClip::CHANNELS * AudioClip::FREQUENCY;
    CheckLength(path, static_cast<double>(chunk->alen) / BYTES_PER_SECOND);
    // The mixer was opened in the clips' own format, so the decoded chunk is already in it.
    std::vector<int16_t> samples(chunk->alen / sizeof(int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(int16_t));
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {
    _samples.resize(_samples.size() - _samples.size() % CHANNELS);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    try {
        return LoadChecked(path);
    } catch (const std::bad_alloc&) {
        throw ClipError(path, "not enough memory to load it");
    } catch (const std::length_error&) {
        throw ClipError(path, "not enough memory to load it");
    }
}

std::shared_ptr<AudioClip> AudioClip::LoadChecked(const std::filesystem::path& path) {
    // Checked before SDL opens it: a pipe would block the start, a device like /dev/zero never ends.
    if (const auto wrong = AssetFolder::CheckRegularFile(path.string(), MAX_FILE_BYTES)) throw ClipError(path, *wrong);
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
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

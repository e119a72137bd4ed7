#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound held in memory as 16-bit interleaved stereo at 44.1 kHz, the format the mixer is opened
/// with, so playing it needs no conversion. A shared asset: sources and template copies hold it
/// through shared_ptr and never change it.
class AudioClip {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int CHANNELS = 2;
    /// The largest clip file read: nine times the game's 40-second music, six minutes of CD-quality
    /// stereo. Checked before a byte is read.
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024 * 1024;
    /// The longest clip: ten minutes, 106 MB in memory in the clip format. Checked from the file's
    /// header before anything is converted, so a small file at a low rate cannot ask for gigabytes.
    static constexpr double MAX_SECONDS = 600.0;
    /// The sample rates a WAV file may have.
    static constexpr int MIN_SOURCE_FREQUENCY = 1000;
    static constexpr int MAX_SOURCE_FREQUENCY = 384000;

    /// `samples` interleaved left, right; an odd count loses its last sample.
    AudioClip(std::string name, std::vector<int16_t> samples);

    /// Loads a WAV (any format SDL reads, converted) or an OGG or other file SDL_mixer decodes
    /// (opening the running engine's audio output for it if nothing has yet). The clip is named after
    /// the file's stem. Throws std::runtime_error naming the file and what is wrong: missing, not a
    /// regular file, larger than MAX_FILE_BYTES, longer than MAX_SECONDS, unreadable, not audio,
    /// empty, or more than the memory there is (never a bare std::bad_alloc). Converting a WAV takes
    /// the memory of the file and of the clip, and little more. An OGG file with no mixer to decode
    /// it (no audio device, or a test's recorder) gives a silent clip of length 0 and a logged warning.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

    const std::string& name() const { return _name; }
    /// Seconds at pitch 1.
    float length() const { return static_cast<float>(frames()) / FREQUENCY; }
    size_t frames() const { return _samples.size() / CHANNELS; }
    const std::vector<int16_t>& samples() const { return _samples; }

    /// The samples played at `pitch` (faster and higher above 1): ceil(frames / pitch) frames,
    /// linearly interpolated. A pitch of 1.05 lasts 1/1.05 as long. Pitches are clamped to
    /// [0.05, 20].
    std::vector<int16_t> Resampled(float pitch) const;
    /// How many frames Resampled(pitch) gives, without making them.
    size_t FramesAt(float pitch) const;
    static float ClampPitch(float pitch);

private:
    static std::shared_ptr<AudioClip> LoadChecked(const std::filesystem::path& path);

    std::string _name;
    std::vector<int16_t> _samples;
};

}  // namespace engine

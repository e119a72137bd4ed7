// Audio: clips from real files, pitch by resampling, sources tied to their objects, and channel
// stealing that never cuts loops, on the real SDL_mixer (dummy driver) and on the recorder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include <SDL.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerBackend.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/audio/SilentBackend.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

namespace fs = std::filesystem;

template <class T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

/// A 16-bit PCM WAV of a 440 Hz tone.
void WriteWav(const fs::path& path, int frames, int rate, int channels) {
    std::string data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            Put<int16_t>(data, static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate)));
    std::string out = "RIFF";
    Put<uint32_t>(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put<uint32_t>(out, 16);
    Put<uint16_t>(out, 1);
    Put<uint16_t>(out, static_cast<uint16_t>(channels));
    Put<uint32_t>(out, static_cast<uint32_t>(rate));
    Put<uint32_t>(out, static_cast<uint32_t>(rate * channels * 2));
    Put<uint16_t>(out, static_cast<uint16_t>(channels * 2));
    Put<uint16_t>(out, 16);
    out += "data";
    Put<uint32_t>(out, static_cast<uint32_t>(data.size()));
    out += data;
    std::ofstream(path, std::ios::binary) << out;
}

/// A PCM WAV of `seconds` of silence at `rate`, `bits` per sample and `channels`, as a sparse file
/// past its header: a large one costs the disk nothing.
void WriteSparseWav(const fs::path& path, int rate, int bits, int channels, double seconds) {
    const int frameBytes = bits / 8 * channels;
    const auto data = static_cast<uint32_t>(std::llround(seconds * rate)) * static_cast<uint32_t>(frameBytes);
    std::string out = "RIFF";
    Put<uint32_t>(out, 36 + data);
    out += "WAVEfmt ";
    Put<uint32_t>(out, 16);
    Put<uint16_t>(out, 1);
    Put<uint16_t>(out, static_cast<uint16_t>(channels));
    Put<uint32_t>(out, static_cast<uint32_t>(rate));
    Put<uint32_t>(out, static_cast<uint32_t>(rate * frameBytes));
    Put<uint16_t>(out, static_cast<uint16_t>(frameBytes));
    Put<uint16_t>(out, static_cast<uint16_t>(bits));
    out += "data";
    Put<uint32_t>(out, data);
    std::ofstream(path, std::ios::binary) << out;
    fs::resize_file(path, out.size() + data);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MEMORY_IS_MEASURABLE = false;  // the sanitizer's shadow memory swamps the figures
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MEMORY_IS_MEASURABLE = false;
#else
constexpr bool MEMORY_IS_MEASURABLE = true;
#endif
#else
constexpr bool MEMORY_IS_MEASURABLE = true;
#endif

/// A line of /proc/self/status ("VmHWM", "VmRSS") in bytes, or -1.
long long StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    return -1;
}

/// Runs `work` in a forked child and returns what it wrote to its pipe.
template <class Work>
std::string InChild(Work work) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string result = work();
        const ssize_t written = ::write(fds[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " [the child ended abnormally]";
    return result;
}

std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    const size_t frames = static_cast<size_t>(seconds * AudioClip::FREQUENCY);
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i / 2) % 1000);
    return std::make_shared<AudioClip>(name, std::move(samples));
}

class AudioClipTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder = testing_support::MakeUniqueFolder("audio-test");
};

TEST_F(AudioClipTest, WavIsConvertedToTheMixersFormatAndNamedAfterItsFile) {
    WriteWav(folder / "pop.wav", 11025, 22050, 1);  // half a second, mono, 22.05 kHz
    auto clip = AudioClip::Load(folder / "pop.wav");
    EXPECT_EQ(clip->name(), "pop");
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    EXPECT_EQ(clip->samples().size(), clip->frames() * 2);
    int16_t peak = 0;
    for (int16_t s : clip->samples()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_NEAR(peak, 8000, 200);  // the tone survived the conversion
}

TEST_F(AudioClipTest, OggIsDecodedByTheMixerTheEngineOpensForIt) {
    engine::Engine engine;  // nothing has played yet: loading opens the audio output
    auto clip =
        AudioClip::Load(fs::path(BUBBLES_SOURCE_DIR) / "tests" / "platform" / "audio" / "fixtures" / "tone.ogg");
    if (engine.Service<AudioSystem>().backend().name() != "SDL_mixer") GTEST_SKIP() << "no audio device";
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
    int16_t peak = 0;
    for (int16_t s : clip->samples()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_NEAR(peak, 0.3 * 32767, 600);
}

TEST_F(AudioClipTest, MissingOrBrokenFilesAreReportedWithTheirPath) {
    std::ofstream(folder / "noise.wav", std::ios::binary) << "this is not a wave file at all";
    std::ofstream(folder / "noise.ogg", std::ios::binary) << "OggS but nothing after it";
    engine::Engine engine;
    const bool mixerOpen = engine.Service<AudioSystem>().backend().name() == "SDL_mixer";
    struct Case {
        std::string file, says;
    };
    // Valid WAV files past the caps: 100 MB of 8-bit mono is refused by its size before a byte is
    // read (at 44.1 kHz it would play 38 minutes and take 400 MB as a clip); a small file at a low
    // rate by its length, from the header, before it is converted.
    WriteSparseWav(folder / "huge.wav", 44100, 8, 1, 100.0 * 1024 * 1024 / 44100);
    WriteSparseWav(folder / "endless.wav", 1000, 8, 1, 11 * 60);
    WriteSparseWav(folder / "slow.wav", 500, 8, 1, 2);
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.wav");
    std::vector<Case> cases = {
        {"absent.wav", "file not found"},
        {"noise.wav", "not a readable WAV"},
        {"pipe.wav", "is a pipe (FIFO), not a file"},
        {"zero.wav", "is a device, not a file"},
        {"huge.wav", "too large: 104857644 bytes, more than the 64 MB a file of this kind may hold"},
        {"endless.wav", "too long: 11.0 minutes, more than the 10.0 minutes a clip may last"},
        {"slow.wav", "sample rate 500 Hz is outside 1000 to 384000 Hz"},
    };
    if (mixerOpen) cases.push_back({"noise.ogg", "cannot be decoded"});
    for (const Case& c : cases) {
        try {
            AudioClip::Load(folder / c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find((folder / c.file).string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

// Five minutes of 8-bit mono at 8 kHz is a 2.4 MB file and a 53 MB clip. Converting it whole took
// the clip's size again as a buffer grown by the worst-case ratio (24 times the file) on top of the
// result; in pieces it takes the file and the clip.
TEST_F(AudioClipTest, ALongLowRateWavConvertsInTheMemoryOfTheFileAndTheClip) {
    if (!MEMORY_IS_MEASURABLE) GTEST_SKIP() << "memory is not measurable under the address sanitizer";
    const fs::path path = folder / "long.wav";
    WriteSparseWav(path, 8000, 8, 1, 5 * 60);
    const double fileBytes = static_cast<double>(fs::file_size(path));
    const std::string report = InChild([&]() -> std::string {
        // Resets this process's peak resident size to what it holds now.
        if (!(std::ofstream("/proc/self/clear_refs") << "5")) return "skip";
        const long long before = StatusBytes("VmRSS");
        const auto clip = AudioClip::Load(path);
        const long long peak = StatusBytes("VmHWM");
        return std::to_string(clip->samples().size() * sizeof(int16_t)) + " " + std::to_string(peak - before);
    });
    if (report == "skip") GTEST_SKIP() << "cannot reset the peak resident size here";
    double clipBytes = 0, grown = 0;
    ASSERT_EQ(std::sscanf(report.c_str(), "%lf %lf", &clipBytes, &grown), 2) << report;
    EXPECT_NEAR(clipBytes, 5 * 60 * 44100 * 4, 44100 * 4 * 0.01);
    EXPECT_GT(grown, 0.9 * clipBytes) << "the measurement missed the clip itself";
    EXPECT_LT(grown, clipBytes + 2 * fileBytes + 8e6)
        << "peak " << grown / 1e6 << " MB for a clip of " << clipBytes / 1e6 << " MB";
}

TEST(AudioClipResampleTest, PitchShortensByItsFactorAndInterpolates) {
    std::vector<int16_t> ramp(44100 * 2);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>((i / 2) % 30000);
    AudioClip clip("ramp", ramp);
    const std::vector<int16_t> faster = clip.Resampled(1.05f);
    EXPECT_EQ(faster.size(), 42000u * 2);
    EXPECT_EQ(clip.FramesAt(1.05f), 42000u);
    EXPECT_EQ(faster[2 * 1000], 1050);  // frame 1000 reads source frame 1050
    EXPECT_EQ(faster[2 * 10 + 1], 11);  // 10.5 rounds up; both channels
    EXPECT_EQ(clip.Resampled(0.5f).size(), 88200u * 2);
    EXPECT_EQ(clip.Resampled(1.0f), ramp);
}

class AudioSourceTest : public EngineFixture {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        engine.Service<AudioSystem>().UseBackend(std::move(backend));
    }
    AudioSource& MakeSource(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto& source = Make(name).AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
    /// Frames until the source stops playing.
    int FramesUntilSilent(AudioSource& source, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!source.isPlaying()) return frame;
        }
        return -1;
    }
    RecordingBackend* recorder;
};

struct PitchCase {
    float pitch;
    int frames;  // 1 s clip at 1/64 s a frame
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch << ", " << c.frames << " frames"; }

class AudioPitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitchTest, SourcePlaysForTheClipsLengthOverItsPitch) {
    AudioSource& source = MakeSource("TempAudio(pop)", Tone("pop", 1.0f));
    source.pitch = GetParam().pitch;
    source.Play();
    EXPECT_EQ(FramesUntilSilent(source), GetParam().frames);
    ASSERT_EQ(recorder->plays().size(), 1u);
    EXPECT_NEAR(recorder->plays()[0].length, 1.0f / GetParam().pitch, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, AudioPitchTest,
    ::testing::Values(PitchCase{1.0f, 64}, PitchCase{1.05f, 61},  // 0.952 s
                      PitchCase{0.95f, 68}, PitchCase{0.5f, 128}),
    [](const auto& info) { return "Pitch" + std::to_string(std::lround(info.param.pitch * 100)); });

TEST_F(AudioSourceTest, RecordsWhatWasPlayedAndWhen) {
    AudioSource& source = MakeSource("fuse", Tone("fuse", 0.5f), true);
    source.volume = 0.4f;
    source.pitch = 1.02f;
    Step(3);
    source.Play();
    engine.Service<AudioSystem>().SetMuted(true);
    MakeSource("win", Tone("win", 0.2f)).Play();
    ASSERT_EQ(recorder->plays().size(), 2u);
    const auto& fuse = recorder->plays()[0];
    EXPECT_EQ(fuse.clip, "fuse");
    EXPECT_FLOAT_EQ(fuse.pitch, 1.02f);
    EXPECT_FLOAT_EQ(fuse.volume, 0.4f);
    EXPECT_TRUE(fuse.loop);
    EXPECT_EQ(fuse.frame, 3u);
    EXPECT_FALSE(fuse.muted);
    EXPECT_FALSE(recorder->plays()[1].loop);
    EXPECT_TRUE(recorder->plays()[1].muted);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingUntilStopped) {
    AudioSource& music = MakeSource("music", Tone("theme", 0.25f), true);
    music.Play();
    Step(200);  // many times the clip's length
    EXPECT_TRUE(music.isPlaying());
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(recorder->playingCount(), 0);
}

TEST_F(AudioSourceTest, DestroyingOrDeactivatingTheObjectStopsItsSounds) {
    AudioSource& fuse = MakeSource("bomb", Tone("fuse", 1.0f), true);
    fuse.Play();
    fuse.PlayOneShot(Tone("spark", 1.0f));
    AudioSource& other = MakeSource("other", Tone("theme", 1.0f), true);
    other.Play();
    EXPECT_EQ(recorder->playingCount(), 3);
    Destroy(fuse.gameObject());
    Step();
    EXPECT_EQ(recorder->playingCount(), 1);
    EXPECT_TRUE(other.isPlaying());

    other.gameObject().SetActive(false);
    EXPECT_FALSE(other.isPlaying());
    other.playOnEnable = true;
    other.gameObject().SetActive(true);  // a music source placed in a scene starts when enabled
    EXPECT_TRUE(other.isPlaying());
    other.SetEnabled(false);
    EXPECT_EQ(recorder->playingCount(), 0);
    other.Play();  // disabled: nothing
    EXPECT_EQ(recorder->playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsAndACopyStartsSilent) {
    AudioSource& source = MakeSource("s", Tone("pop", 0.5f));
    source.Play();
    Step(16);
    source.Play();
    EXPECT_EQ(recorder->playingCount(), 1);
    EXPECT_EQ(FramesUntilSilent(source), 32);
    SceneObject& prefab = engine.CreateTemplate("TempAudio");
    auto& templated = prefab.AddComponent<AudioSource>();
    templated.clip = Tone("pop", 0.5f);
    templated.pitch = 0.9f;
    auto* copy = Instantiate(prefab).GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip, templated.clip);  // shared asset
    EXPECT_EQ(copy->pitch, 0.9f);
    EXPECT_FALSE(copy->isPlaying());
}

/// The real mixer on SDL's dummy driver when it opens (CTest sets it), and the recorder's model.
class ChannelStealingTest : public EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AudioSystem& audio = engine.Service<AudioSystem>();
        if (GetParam()) {
            auto mixer = MixerBackend::Open();
            if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy driver";
            audio.UseBackend(std::move(mixer));
        } else {
            audio.UseBackend(std::make_unique<RecordingBackend>());
        }
    }
    AudioSource& Source(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop) {
        auto& source = Make(name).AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
};

TEST_P(ChannelStealingTest, BurstOfFortyOneShotsNeverCutsTheMusic) {
    AudioSource& music = Source("music", Tone("theme", 2.0f), true);
    music.Play();
    auto pop = Tone("pop", 2.0f);  // long enough that none ends during the test on its own
    std::vector<AudioSource*> pops;
    for (int i = 0; i < 40; ++i) {
        pops.push_back(&Source("TempAudio(pop)", pop, false));
        pops.back()->Play();
    }
    EXPECT_TRUE(music.isPlaying());
    // 31 channels are left for one-shots: the 9 oldest gave theirs up to the newest.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(pops[i]->isPlaying(), i >= 9) << "pop " << i;
    Step();
    EXPECT_TRUE(music.isPlaying());
}

TEST_P(ChannelStealingTest, LoopsAreNeverStolenEvenByOtherLoops) {
    auto hum = Tone("hum", 2.0f);
    std::vector<AudioSource*> loops;
    for (int i = 0; i < 33; ++i) {
        loops.push_back(&Source("fuse", hum, true));
        loops.back()->Play();
    }
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(loops[i]->isPlaying()) << i;
    EXPECT_FALSE(loops[32]->isPlaying());  // refused: every channel holds a loop
    AudioSource& pop = Source("pop", Tone("pop", 1.0f), false);
    pop.Play();
    EXPECT_FALSE(pop.isPlaying());
    loops[5]->Stop();
    pop.Play();
    EXPECT_TRUE(pop.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, ChannelStealingTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SdlMixer" : "Recorder"; });

TEST(AudioSystemTest, ADeviceThatDoesNotOpenLeavesTheAudioSystemUpSoNothingWaitsForItsThreads) {
    // Taking SDL's audio down joins the driver's hot-plug thread, which naps 100 ms at a time:
    // after a failed open it stays up, held once however many opens fail. SDL's disk driver
    // writing into a folder that does not exist fails to open everywhere. In a child, as the
    // hold lasts for the process.
    const std::string got = InChild([] {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", "/no-such-folder/audio.raw", 1);
        std::string out;
        for (int attempt = 0; attempt < 2; ++attempt) {
            out += MixerBackend::Open() ? "opened " : "failed ";
            out += SDL_WasInit(SDL_INIT_AUDIO) ? "up; " : "down; ";
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        out += SDL_WasInit(SDL_INIT_AUDIO) ? "held twice" : "held once";
        return out;
    });
    EXPECT_EQ(got, "failed up; failed up; held once");
}

TEST(AudioSystemTest, FallsBackToSilenceWithoutADevice) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    struct Restore {
        std::string value;
        bool had;
        ~Restore() { had ? ::setenv("SDL_AUDIODRIVER", value.c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER"); }
    } restore{previous, was != nullptr};
    engine::Engine engine;
    EXPECT_EQ(engine.Service<AudioSystem>().backend().name(), "silent");
    auto& source = engine.CreateObject("music").AddComponent<AudioSource>();
    source.clip = Tone("theme", 1.0f);
    source.loop = true;
    source.Play();  // harmless
    EXPECT_FALSE(source.isPlaying());
    engine.Frame(1.0f / 64);
}

}  // namespace

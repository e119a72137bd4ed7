// The sound manifest audio/Sounds.json: read strictly over copies of a small fixture with real WAV
// files in a temp folder, and the game's own shipped sounds measured sample by sample.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "data/AssetLoader.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Both roots hang off BUBBLES_SOURCE_DIR, a path the build has to define, so the tests find their
// data whatever folder they are run from.
const fs::path MINIMAL = fs::path(BUBBLES_SOURCE_DIR) / "tests/fixtures/assets/minimal";
const fs::path SHIPPED = fs::path(BUBBLES_SOURCE_DIR) / "assets";

// Pairs a manifest key with the struct member it fills. A loop can then write the JSON by `name`
// and check the loaded result through `assets.sounds.*key.field`.
struct SoundKey {
    const char* name;
    SoundAsset SoundsAsset::*field;
};

// BaseManifest is built from this table, so a sound required by the loader but absent here would
// add a "missing required field" problem to the tests that start from the base. The order is free:
// Json keeps the keys of an object sorted.
const SoundKey SOUND_KEYS[] = {
    {"bubbleCollision", &SoundsAsset::bubbleCollision},
    {"bubbleStuck", &SoundsAsset::bubbleStuck},
    {"bubbleExplode", &SoundsAsset::bubbleExplode},
    {"sourceDestroy", &SoundsAsset::sourceDestroy},
    {"bombFuse", &SoundsAsset::bombFuse},
    {"bombCollision", &SoundsAsset::bombCollision},
    {"bombExplode", &SoundsAsset::bombExplode},
    {"projectileShot", &SoundsAsset::projectileShot},
    {"phaseStart", &SoundsAsset::phaseStart},
    {"win", &SoundsAsset::win},
    {"lose", &SoundsAsset::lose},
    {"music", &SoundsAsset::music},
};

// Creates the parent folders first, which is how audio/sub comes to exist. The stream is a
// temporary, closed at the end of its statement, so the file is complete when the function
// returns.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// The samples of the test tone: a quiet 440 Hz sine.
int16_t ToneSample(size_t i) {
    // The amplitude of 8000 stays well inside the 16-bit range. Sample 0 is 0 and sample 17 is
    // about 7000, so the frames compared later are not all near silence.
    return static_cast<int16_t>(std::lround(8000.0 * std::sin(2 * std::numbers::pi * 440.0 * i / 44100)));
}

/// A 16-bit mono 44.1 kHz WAV file of `frames` tone samples, written byte by byte (little-endian).
void WriteToneWav(const fs::path& path, uint32_t frames) {
    std::string bytes;
    // Lowest byte first, whatever the byte order of the machine: 44100 is 0xAC44 and is written as
    // 44 AC 00 00.
    const auto u32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&bytes](uint32_t v) {
        for (int i = 0; i < 2; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const uint32_t data = frames * 2;
    bytes += "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make 36, plus the samples. 4410 frames give 8820 bytes of data and a
    // size of 8856.
    u32(36 + data);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(44100);
    // Bytes per second, then bytes per frame, then bits per sample. The three must agree with each
    // other and with the 2 bytes a frame used for `data`.
    u32(44100 * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(data);
    // The cast to uint16_t keeps the two's complement bits of a negative sample, so -1 is written
    // as FF FF.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(ToneSample(i)));
    WriteFile(path, bytes);
}

// A tenth of a second at 44.1 kHz, which holds 44 whole periods of the tone.
constexpr uint32_t TONE_FRAMES = 4410;

/// Every sound silent except "win", which plays the tone: the base the broken cases change.
Json BaseManifest() {
    Json manifest = Json::object();
    // The doubled braces make an object with one field: the inner pair is read as a key and its
    // value.
    for (const SoundKey& key : SOUND_KEYS) manifest[key.name] = {{"clip", nullptr}};
    manifest["win"] = {{"clip", "tone.wav"}, {"volume", 0.8}};
    return manifest;
}

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, as an empty string is found at any position and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// A copy of the minimal fixture whose audio/ folder holds the tone, a text file posing as a WAV,
/// and the tone again in a subfolder (so a path that escapes the folder would find a real file).
class SoundsAssetTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so a manifest or file written by one
    // test is not seen by the next.
    SoundsAssetTest() : folder(testing_support::MakeUniqueFolder("sounds")) {
        fs::copy(MINIMAL, folder, fs::copy_options::recursive);
        WriteToneWav(folder / "audio/tone.wav", TONE_FRAMES);
        WriteToneWav(folder / "audio/sub/tone.wav", TONE_FRAMES);
        WriteFile(folder / "audio/notes.wav", "these are notes, not samples\n");
    }
    // Runs after a failed ASSERT too, since that only returns from the test body.
    ~SoundsAssetTest() override { fs::remove_all(folder); }

    // Takes raw text rather than Json so that a file that does not parse can be loaded as well.
    // The rest of the folder stays as the fixture has it, which lets the tests blame the manifest
    // for what Load reports.
    std::vector<AssetProblem> LoadWithManifest(const std::string& text, GameAssets& assets) {
        WriteFile(folder / "audio/Sounds.json", text);
        return AssetLoader::Load(folder.string(), assets);
    }

    // Compared as an exact string with the file named in a problem, so it is built from the same
    // `folder` that is handed to Load.
    std::string Manifest() const { return (folder / "audio/Sounds.json").string(); }

    fs::path folder;
};

TEST_F(SoundsAssetTest, LoadsClipsVolumesAndSilence) {
    Json manifest = BaseManifest();
    // Three sounds name the same file with different volumes, which shows that the volume belongs
    // to the sound and not to the shared clip.
    manifest["bubbleCollision"] = {{"clip", "tone.wav"}, {"volume", 0.25}};
    manifest["win"] = {{"clip", "tone.wav"}};
    // The top of the allowed range, written as an integer: a volume need not have a decimal point.
    manifest["music"] = {{"clip", "tone.wav"}, {"volume", 2}};
    manifest["lose"] = {{"clip", nullptr}, {"volume", 0.3}};
    GameAssets assets;
    const std::vector<AssetProblem> problems = LoadWithManifest(manifest.dump(2), assets);
    // Reports the text of an unexpected problem and goes on, where a bare count would hide the
    // reason.
    for (const AssetProblem& problem : problems) ADD_FAILURE() << problem.ToString();

    const SoundsAsset& sounds = assets.sounds;
    ASSERT_TRUE(sounds.bubbleCollision.clip);
    const engine::AudioClip& clip = *sounds.bubbleCollision.clip;
    EXPECT_EQ(clip.name(), "tone");
    // Fatal, because the sample indices below are only valid when the clip has this many frames.
    ASSERT_EQ(clip.frames(), TONE_FRAMES);
    // Mono on disk, the same sample on both sides in memory (SDL's conversion may round by one).
    for (const size_t i : {size_t{0}, size_t{17}, size_t{TONE_FRAMES - 1}}) {
        // Samples are interleaved, left then right: frame 17 lies at indices 34 and 35.
        EXPECT_NEAR(clip.samples()[2 * i], ToneSample(i), 1) << i;
        EXPECT_EQ(clip.samples()[2 * i + 1], clip.samples()[2 * i]) << i;
    }
    EXPECT_FLOAT_EQ(sounds.bubbleCollision.volume, 0.25f);
    // Compares the two pointers, not the samples, so two equal copies of the clip would fail.
    EXPECT_EQ(sounds.win.clip, sounds.bubbleCollision.clip) << "one file, loaded once";
    EXPECT_FLOAT_EQ(sounds.win.volume, 1.0f) << "volume left out";
    EXPECT_FLOAT_EQ(sounds.music.volume, 2.0f);
    EXPECT_FALSE(sounds.lose.clip);
    EXPECT_FLOAT_EQ(sounds.lose.volume, 0.3f);
    for (const SoundKey& key : SOUND_KEYS) {
        const std::string name = key.name;
        if (name == "bubbleCollision" || name == "win" || name == "music") continue;
        EXPECT_FALSE((sounds.*key.field).clip) << name << " is null in the manifest";
    }
}

TEST_F(SoundsAssetTest, AFolderWithoutTheManifestPlaysSilentWithOneWarning) {
    fs::remove_all(folder / "audio");
    GameAssets assets;
    const std::vector<AssetProblem> problems = AssetLoader::Load(folder.string(), assets);
    ASSERT_EQ(problems.size(), 1u);
    // A warning carries the "warning: " prefix, and with no JSON pointer to show, the message
    // follows the file name directly.
    EXPECT_EQ(problems[0].ToString(), "warning: " + Manifest() + ": file not found: the game plays without sound");
    EXPECT_EQ(AssetLoader::ErrorCount(problems), 0u);
    for (const SoundKey& key : SOUND_KEYS) EXPECT_FALSE((assets.sounds.*key.field).clip) << key.name;
}

/// One fault in the manifest: the base changed by `edit`, or `text` as the whole file. In
/// `message`, {dir} stands for the folder loaded; a `partial` message need only be contained.
struct BrokenManifest {
    const char* name;
    // A plain function pointer, which the captureless lambdas of the table convert to. When it is
    // null, `text` is used instead.
    void (*edit)(Json&);
    const char* text;
    std::string pointer;
    std::string message;
    bool partial = false;
};

// Each case breaks one thing, because the test expects exactly one problem. A missing field is
// reported at the object that lacks it ("" is the whole file), an unknown one at its own path. The
// messages quote values as JSON text: the path with one backslash therefore appears with two in
// the raw string.
const BrokenManifest BROKEN_MANIFESTS[] = {
    {"bad JSON", nullptr, R"({ "win": { "clip": "tone.wav", } })", "", "invalid JSON at line 1", true},
    {"unknown sound",
     [](Json& j) {
         // The value is a well-formed sound, so only its name can be at fault.
         j["victory"] = {{"clip", nullptr}};
     },
     nullptr, "/victory",
     R"(unknown field "victory" (expected one of "bubbleCollision", "bubbleStuck", "bubbleExplode", )"
     R"("sourceDestroy", "bombFuse", "bombCollision", "bombExplode", "projectileShot", "phaseStart", "win", )"
     R"("lose", "music"))"},
    {"unknown field of a sound", [](Json& j) { j["win"]["loop"] = true; }, nullptr, "/win/loop",
     R"(unknown field "loop" (expected one of "clip", "volume"))"},
    {"missing sound", [](Json& j) { j.erase("lose"); }, nullptr, "", R"(missing required field "lose")"},
    {"sound without a clip field",
     [](Json& j) {
         // Replaces the whole object, which drops "clip" and leaves a valid volume.
         j["win"] = {{"volume", 1}};
     },
     nullptr, "/win", R"(missing required field "clip" (a file in audio/, or null for silence))"},
    {"sound that is not an object", [](Json& j) { j["win"] = "tone.wav"; }, nullptr, "/win",
     R"(expected an object, found "tone.wav")"},
    {"clip of the wrong type", [](Json& j) { j["win"]["clip"] = 3; }, nullptr, "/win/clip",
     "expected a file name inside {dir}/audio or null, found 3"},
    {"volume of the wrong type", [](Json& j) { j["win"]["volume"] = "loud"; }, nullptr, "/win/volume",
     R"(expected a number from 0 to 2, found "loud")"},
    {"volume above 2", [](Json& j) { j["win"]["volume"] = 2.5; }, nullptr, "/win/volume",
     "expected a number from 0 to 2, found 2.5"},
    {"volume below 0", [](Json& j) { j["win"]["volume"] = -0.1; }, nullptr, "/win/volume",
     "expected a number from 0 to 2, found -0.1"},
    {"missing clip file", [](Json& j) { j["win"]["clip"] = "fanfare.wav"; }, nullptr, "/win/clip",
     "audio clip {dir}/audio/fanfare.wav: file not found"},
    {"file that is not audio", [](Json& j) { j["win"]["clip"] = "notes.wav"; }, nullptr, "/win/clip",
     "audio clip {dir}/audio/notes.wav: not a readable WAV file", true},
    {"path out of the folder", [](Json& j) { j["win"]["clip"] = "../audio/tone.wav"; }, nullptr, "/win/clip",
     R"(expected a file name inside {dir}/audio or null (no "/", "\" or ".."), found "../audio/tone.wav")"},
    {"path into a subfolder", [](Json& j) { j["win"]["clip"] = "sub/tone.wav"; }, nullptr, "/win/clip",
     R"(expected a file name inside {dir}/audio or null (no "/", "\" or ".."), found "sub/tone.wav")"},
    {"backslash path", [](Json& j) { j["win"]["clip"] = "sub\\tone.wav"; }, nullptr, "/win/clip",
     R"(expected a file name inside {dir}/audio or null (no "/", "\" or ".."), found "sub\\tone.wav")"},
};

TEST_F(SoundsAssetTest, EachBrokenManifestReportsItsFilePathAndReason) {
    for (const BrokenManifest& c : BROKEN_MANIFESTS) {
        SCOPED_TRACE(c.name);
        // Building a std::string from a null pointer is undefined, and the cases with an `edit`
        // have no `text`.
        std::string text = c.text ? std::string(c.text) : std::string();
        if (c.edit) {
            // Starts from a fresh base in each round, so the faults do not pile up.
            Json manifest = BaseManifest();
            c.edit(manifest);
            text = manifest.dump(2);
        }
        GameAssets assets;
        const std::vector<AssetProblem> problems = LoadWithManifest(text, assets);
        // Fatal because problems[0] is read below; a wrong count thus ends the loop and later
        // cases do not run. The lambda that lists the problems runs only when the check fails.
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString([&] {
            std::vector<std::string> lines;
            for (const AssetProblem& p : problems) lines.push_back(p.ToString());
            return lines;
        }());
        std::string message = c.message;
        // The temp folder's name is known only at run time, so the table holds a placeholder for
        // it.
        ReplaceAll(message, "{dir}", folder.string());
        EXPECT_EQ(problems[0].file, Manifest());
        EXPECT_EQ(problems[0].pointer, c.pointer);
        if (c.partial) {
            EXPECT_NE(problems[0].message.find(message), std::string::npos) << problems[0].message;
        } else {
            EXPECT_EQ(problems[0].message, message);
        }
        EXPECT_FALSE(problems[0].warning);
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MEMORY_CAN_BE_LIMITED = false;  // the sanitizer reserves terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through __has_feature. The check is nested because a compiler
// without that macro could not parse the call inside the #elif itself.
constexpr bool MEMORY_CAN_BE_LIMITED = false;
#else
constexpr bool MEMORY_CAN_BE_LIMITED = true;
#endif
#else
constexpr bool MEMORY_CAN_BE_LIMITED = true;
#endif

/// An 8-bit mono WAV of `seconds` of silence at `rate`, sparse past its header.
void WriteSparseWav(const fs::path& path, uint32_t rate, uint32_t seconds) {
    std::string bytes;
    const auto u32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&bytes](uint32_t v) {
        for (int i = 0; i < 2; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // One byte per frame: 8000 Hz for 300 seconds gives 2,400,000 bytes. For the same reason the
    // byte rate below equals the sample rate.
    const uint32_t data = rate * seconds;
    bytes += "RIFF";
    u32(36 + data);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    bytes += "data";
    u32(data);
    WriteFile(path, bytes);
    // Growing the file appends zero bytes without writing them, so the length matches the header
    // while a file system with sparse files stores little more than the header.
    fs::resize_file(path, bytes.size() + data);
}

// Running out of memory while loading is a problem of the file being loaded, named like any other,
// never a bare std::bad_alloc. The child's address space is capped a few megabytes above what it
// holds, so both a formation of 350,000 empty arrays (1 MB of text, 25 MB parsed) and a five-minute
// clip (2.4 MB of file, 53 MB converted) run out.
TEST_F(SoundsAssetTest, RunningOutOfMemoryNamesTheFileBeingLoaded) {
    if (!MEMORY_CAN_BE_LIMITED) GTEST_SKIP() << "the address sanitizer cannot run under a memory cap";
    // Each round adds 3 bytes while the text is shorter than the limit less 8, so it ends at most
    // 6 below the limit. The closing "[]]" brings it to at most 3 below: valid JSON that is not
    // refused for its size.
    std::string arrays = "[";
    while (arrays.size() < AssetLoader::MAX_FORMATION_BYTES - 8) arrays += "[],";
    WriteFile(folder / "formations/big.json", arrays + "[]]");
    WriteSparseWav(folder / "audio/long.wav", 8000, 5 * 60);
    Json manifest = BaseManifest();
    manifest["win"]["clip"] = "long.wav";
    WriteFile(Manifest(), manifest.dump());

    int fds[2];
    // The pipe has to exist before the fork for both processes to share it.
    ASSERT_EQ(::pipe(fds), 0);
    // The cap applies to a whole process and would otherwise stay on the test runner, so the load
    // happens in a child that ends with it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string lines;
        std::ifstream status("/proc/self/status");
        // Stays -1 when no VmSize line is found, which is then reported instead of capping at a
        // meaningless value.
        long long size = -1;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) size = std::stoll(line.substr(7)) * 1024;
        // VmSize is given in kB, hence the factor 1024 above. The 8 MiB on top leave room for
        // ordinary work but not for either of the big files.
        const rlimit limit{static_cast<rlim_t>(size + 8 * 1024 * 1024), RLIM_INFINITY};
        if (size < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
            // Sent to the parent like a result: the child still exits with 0, and the comparison
            // at the end fails showing this text.
            lines = "cannot cap the memory";
        } else {
            GameAssets assets;
            for (const AssetProblem& problem : AssetLoader::Load(folder.string(), assets))
                lines += problem.ToString() + "\n";
        }
        // _exit ends the child right here. Carrying on into the rest of the test would run the
        // fixture's destructor and delete the folder the parent still uses.
        const ssize_t written = ::write(fds[1], lines.data(), lines.size());
        ::_exit(written == static_cast<ssize_t>(lines.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent has just closed its own write end; with it open, read would not see the end of
    // the data and would block. Reading comes before waitpid so that the child cannot get stuck on
    // a full pipe.
    std::string lines;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        lines.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the load ended abnormally after: " << lines;
    const std::string dir = folder.string();
    // An exact match, so it also proves that the load went on to the sounds after the formation
    // failed, and that nothing else was reported.
    EXPECT_EQ(lines, dir + "/formations/big.json: not enough memory to load it\n" + Manifest() +
                         ": /win/clip: audio clip " + dir + "/audio/long.wav: not enough memory to load it\n");
}

/// Levels of one channel of a clip, as fractions of full scale.
struct Levels {
    double peak = 0;
    double rms = 0;
    double mean = 0;
    double first = 0;
    double last = 0;
};

// Reads one channel out of the interleaved samples by starting at its index and stepping over the
// others. The clip needs at least one frame, as the sums are divided by the frame count and the
// first sample is read.
Levels Measure(const engine::AudioClip& clip, int channel) {
    Levels levels;
    double sum = 0, squares = 0;
    const std::vector<int16_t>& samples = clip.samples();
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += engine::AudioClip::CHANNELS) {
        // Dividing by 32768 maps the lowest sample, -32768, to exactly -1, and 16384 to 0.5.
        const double s = samples[i] / 32768.0;
        levels.peak = std::max(levels.peak, std::abs(s));
        sum += s;
        squares += s * s;
    }
    const double frames = static_cast<double>(clip.frames());
    levels.mean = sum / frames;
    levels.rms = std::sqrt(squares / frames);
    levels.first = samples[static_cast<size_t>(channel)] / 32768.0;
    // The last frame starts CHANNELS before the end: with 4410 stereo frames, channel 1 ends at
    // index 8820 - 2 + 1 = 8819.
    levels.last = samples[samples.size() - engine::AudioClip::CHANNELS + static_cast<size_t>(channel)] / 32768.0;
    return levels;
}

// Mixed with each other and the music, a clip that already reaches full scale would distort.
constexpr double MAX_PEAK = 0.95;
constexpr double MIN_RMS = 0.01;  // -40 dBFS: below it a sound is as good as silent
// A constant offset uses up headroom and clicks when the sound starts or stops. This allows about
// 164 of 32768 steps.
constexpr double MAX_DC = 0.005;
constexpr double EDGE = 0.01;  // a one-shot starts and ends this close to silence, or it clicks
constexpr double SEAM = 0.02;  // a loop's last sample runs into its first no further than this
constexpr float MIN_MUSIC_SECONDS = 30.0f;
// Holds for all but the music, so the looping bomb fuse is bound by it too.
constexpr float MAX_EFFECT_SECONDS = 3.0f;
constexpr float MAX_POP_SECONDS = 0.5f;

TEST(ShippedSoundsTest, EverySoundLoadsIsAudibleCleanAndSized) {
    GameAssets assets;
    for (const AssetProblem& problem : AssetLoader::Load(SHIPPED.string(), assets)) {
        // Problems in other asset folders are left out, so a faulty level does not fail the test
        // of the sounds.
        if (problem.file.find("/audio/") != std::string::npos) ADD_FAILURE() << problem.ToString();
    }
    for (const SoundKey& key : SOUND_KEYS) {
        SCOPED_TRACE(key.name);
        const SoundAsset& sound = assets.sounds.*key.field;
        // A null clip is valid in a manifest, but the shipped game may not have one. Being fatal,
        // this also protects the dereferences below, including the one after the loop.
        ASSERT_TRUE(sound.clip);
        EXPECT_GT(sound.volume, 0.0f);
        EXPECT_LE(sound.volume, 1.0f) << "a source plays louder than 1 as 1";
        const std::string name = key.name;
        // A loop is judged by its seam, since it may start away from zero as long as its end meets
        // its start. The others are judged by their edges.
        const bool loops = name == "music" || name == "bombFuse";
        // Channels are measured apart so that a fault in one is not averaged away by the other.
        for (int channel = 0; channel < engine::AudioClip::CHANNELS; ++channel) {
            const Levels levels = Measure(*sound.clip, channel);
            EXPECT_LT(levels.peak, MAX_PEAK);
            EXPECT_GT(levels.rms, MIN_RMS);
            EXPECT_LT(std::abs(levels.mean), MAX_DC);
            if (loops) {
                EXPECT_LT(std::abs(levels.last - levels.first), SEAM) << levels.last << " then " << levels.first;
            } else {
                EXPECT_LT(std::abs(levels.first), EDGE);
                EXPECT_LT(std::abs(levels.last), EDGE);
            }
        }
        if (name == "music") {
            EXPECT_GE(sound.clip->length(), MIN_MUSIC_SECONDS);
        } else {
            EXPECT_LT(sound.clip->length(), MAX_EFFECT_SECONDS);
        }
    }
    EXPECT_LT(assets.sounds.bubbleExplode.clip->length(), MAX_POP_SECONDS) << "it plays at nearly every shot";
}

}  // namespace

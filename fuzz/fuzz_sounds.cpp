// audio/Sounds.json, which clip plays at each moment, beside short WAV files under the shipped names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "AssetFuzzing.h"

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 12> SOUNDS = {
    "bubbleCollision", "bubbleStuck",    "bubbleExplode", "sourceDestroy", "bombFuse", "bombCollision",
    "bombExplode",     "projectileShot", "phaseStart",    "win",           "lose",     "music"};

/// A mono 16-bit WAV of `frames` quiet samples at 22.05 kHz, so loading it converts it.
std::string Wav(uint32_t frames) {
    std::string bytes;
    const auto u32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&bytes](uint16_t v) {
        bytes += char(v & 0xff);
        bytes += char(v >> 8);
    };
    bytes += "RIFF";
    u32(36 + frames * 2);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 32) * 64));
    return bytes;
}

struct Sounds : AssetFuzzing {
    Sounds() : AssetFuzzing("sounds", "audio/Sounds.json") {
        for (const char* part : {"config", "bubbles", "formations", "phases", "levels"})
            folder().CopyFromSource(std::string("tests/fixtures/assets/minimal/") + part, part);
        for (const char* name : {"bomb_collision", "bomb_explosion", "bomb_fuse", "bubble_collision", "bubble_pop",
                                 "bubble_stuck", "lose", "music", "phase_start", "shot", "source_destroyed", "win"})
            folder().Write(std::string("audio/") + name + ".wav", Wav(64));
        // Files a clip may name that do not play: not audio, empty, and one SDL alone cannot decode.
        folder().Write("audio/noise.wav", "RIFF\x10\0\0\0WAVEjunk");
        folder().Write("audio/empty.wav", "");
        folder().Write("audio/tune.ogg", "OggS");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sounds fuzzing;
    const AssetFuzzing::Result result = fuzzing.Load(data, size);
    if (!result.fileClean) return 0;
    FuzzCheck(result.playable, "sounds without problems among good files do not play");
    // Each moment plays the clip the file names at the volume it gives; null is silence.
    const SoundsAsset& sounds = result.assets.sounds;
    const std::array<const SoundAsset*, 12> loaded = {
        &sounds.bubbleCollision, &sounds.bubbleStuck,   &sounds.bubbleExplode, &sounds.sourceDestroy,
        &sounds.bombFuse,        &sounds.bombCollision, &sounds.bombExplode,   &sounds.projectileShot,
        &sounds.phaseStart,      &sounds.win,           &sounds.lose,          &sounds.music};
    for (size_t i = 0; i < SOUNDS.size(); ++i) {
        const std::string key(SOUNDS[i]);
        const Json& entry = (*result.document)[key];
        const bool silent = entry["clip"].is_null();
        FuzzCheck(silent == !loaded[i]->clip, key + ": the clip is not the one the file names");
        const float volume = entry.contains("volume") ? static_cast<float>(entry["volume"].get<double>()) : 1.0f;
        FuzzCheck(loaded[i]->volume == volume, key + ": the volume is not the file's");
    }
    return 0;
}

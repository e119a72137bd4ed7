#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/AssetProblem.h"
#include "data/GameAssets.h"

/// Reads and checks a whole asset folder: config/, bubbles/, formations/, phases/, levels/ and the
/// sounds of audio/, as docs/assets.md describes them. Every file of formations/ and phases/ is read,
/// used or not. A folder without audio/Sounds.json loads silent, with a warning.
class AssetLoader {
public:
    /// The largest file of each kind that is read (docs/assets.md lists them): far above any file
    /// the game ships (the largest is a formation of 3 KB), and low enough that a file of garbage
    /// costs only a moment and a few megabytes before it is refused by name. The WAV files have
    /// their own caps, in engine::AudioClip.
    static constexpr size_t MAX_CONFIG_BYTES = 64 * 1024;
    static constexpr size_t MAX_BUBBLE_SET_BYTES = 256 * 1024;
    static constexpr size_t MAX_FORMATION_BYTES = 1024 * 1024;
    static constexpr size_t MAX_PHASE_BYTES = 1024 * 1024;
    static constexpr size_t MAX_LEVELS_BYTES = 1024 * 1024;
    static constexpr size_t MAX_SOUNDS_BYTES = 64 * 1024;
    /// Counts no playable file comes near (a phase's building area holds about 200 bubbles; the
    /// shipped files have at most 62 bubbles a formation, 2 source bubbles and 3 formations a
    /// phase), which keep the checks between every two parts to moments.
    static constexpr size_t MAX_FORMATION_BUBBLES = 1000;
    static constexpr size_t MAX_SOURCE_BUBBLES = 16;
    static constexpr size_t MAX_PHASE_FORMATIONS = 64;
    static constexpr size_t MAX_PHASE_BUBBLES = 2000;

    /// Fills `out` from `folder` and returns every problem found, file by file. `out` is fit to play
    /// only when none of them is an error (warnings are fine). File names in the problems are `folder`
    /// joined with the file's path in it ("assets/levels/Levels.json").
    static std::vector<AssetProblem> Load(const std::string& folder, GameAssets& out);

    /// Files read as if they stood in the folder, by path in it ("formations/ring.json"): the text
    /// given instead of the file's, or nothing for a file taken away. The editor checks a save this
    /// way, with the new text in place, before it writes a byte.
    using StagedFiles = std::map<std::string, std::optional<std::string>>;
    static std::vector<AssetProblem> Load(const std::string& folder, GameAssets& out, const StagedFiles& staged);

    /// The problems that are not warnings.
    static size_t ErrorCount(const std::vector<AssetProblem>& problems);
};

#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "data/AssetProblem.h"
#include "data/GameAssets.h"

/// Reads and checks a whole asset folder: config/, bubbles/, formations/, phases/, levels/ and the
/// sounds of audio/, as docs/assets.md describes them. Every file of formations/ and phases/ is read,
/// used or not. A folder without audio/Sounds.json loads silent, with a warning.
class AssetLoader {
public:
    /// Fills `out` from `folder` and returns every problem found, file by file. `out` is fit to play
    /// only when none of them is an error (warnings are fine). File names in the problems are `folder`
    /// joined with the file's path in it ("assets/levels/Levels.json").
    static std::vector<AssetProblem> Load(const std::string& folder, GameAssets& out);

    /// The problems that are not warnings.
    static size_t ErrorCount(const std::vector<AssetProblem>& problems);
};

#pragma once
#include <string>

/// One thing wrong with the asset files: where it is and what was expected against what was found.
struct AssetProblem {
    std::string file;     // as the loader was given it, joined with the file's path in the folder
    std::string pointer;  // RFC 6901 JSON pointer into the file; empty for the file as a whole
    std::string message;
    bool warning = false;  // worth fixing, but the assets still load and play

    /// "file: pointer: message" (no pointer when it is empty), with "warning: " in front of warnings.
    std::string ToString() const;
};

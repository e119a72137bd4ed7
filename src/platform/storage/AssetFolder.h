#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Where the game's asset files live, and the few file operations the asset loader needs. Paths are
/// plain strings with '/' separators, so game code never touches the file system itself.
class AssetFolder {
public:
    /// `assets` beside the executable when there is one (an installed game), else the source tree's
    /// `assets` folder the program was built from.
    static std::string Default();

    /// The whole file, or nothing with `*error` (when given) saying why: "file not found", "is a folder,
    /// not a file", or the system's reason.
    static std::optional<std::string> ReadText(const std::string& path, std::string* error);

    /// Every `*.json` file below `folder`, at any depth, as its path relative to `folder` without
    /// `.json` ("caves/ring"), sorted. Empty when the folder does not exist.
    static std::vector<std::string> ListJson(const std::string& folder);

    static bool IsFolder(const std::string& path);
    /// True when anything (file or folder) is at `path`.
    static bool Exists(const std::string& path);
};

}  // namespace engine

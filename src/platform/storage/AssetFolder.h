#pragma once
#include <cstddef>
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
    /// not a file", another kind of thing that is not a regular file (a pipe would block the start, a
    /// device like /dev/zero never ends), a file of more than `maxBytes`, or the system's reason.
    /// Never reads more than `maxBytes` + 1 bytes, even from a file that grows while it is read.
    static std::optional<std::string> ReadText(const std::string& path, size_t maxBytes, std::string* error);

    /// Nothing when `path` is a regular file (after symbolic links) of at most `maxBytes`; else why
    /// not, in the words ReadText uses.
    static std::optional<std::string> CheckRegularFile(const std::string& path, size_t maxBytes);

    /// A size for a message: "1 MB", "64 KB", "3.2 MB", "512 bytes".
    static std::string DescribeSize(size_t bytes);

    /// Every `*.json` entry below `folder` that is not a folder, at any depth, as its path relative to
    /// `folder` without `.json` ("caves/ring"), sorted: one that is not a regular file is listed so
    /// that reading it says what it is. Empty when the folder does not exist.
    static std::vector<std::string> ListJson(const std::string& folder);

    static bool IsFolder(const std::string& path);
    /// True when anything (file or folder) is at `path`.
    static bool Exists(const std::string& path);
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The file operations the level editor needs inside an asset folder, on plain '/' paths, so the
/// game's layers never touch the file system themselves. Every call that changes something answers
/// nothing on success, else what failed in the system's words, with the path.
class AssetFiles {
public:
    /// Nothing when `relative` names a place inside `root` once every symbolic link on the way is
    /// followed (the place itself need not exist yet); else why not ("leaves the folder through the
    /// link formations/caves").
    static std::optional<std::string> CheckInside(const std::string& root, const std::string& relative);

    /// Replaces `path` whole through AtomicFile (temp file beside it, synced, renamed), making its
    /// missing folders first. A failure leaves the old file as it was.
    static std::optional<std::string> Write(const std::string& path, std::string_view bytes);

    /// Removes the file at `path`; nothing to do when it is not there.
    static std::optional<std::string> Remove(const std::string& path);

    /// The last modification of the file at `path`, in nanoseconds of the file system's clock; none
    /// when it is not there.
    static std::optional<int64_t> ModifiedTime(const std::string& path);

    /// Every entry below `folder` that is not a folder, at any depth, as its path relative to
    /// `folder`, sorted; hidden files too. Empty when the folder does not exist.
    static std::vector<std::string> ListFiles(const std::string& folder);
};

}  // namespace engine

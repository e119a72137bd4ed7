#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file replacement that a crash or power cut cannot tear: the bytes go to a temp file beside
/// the target ("<target>.tmp-<process id>"), which is synced and renamed over the target, and the
/// folder is synced so the rename itself survives. A reader sees the old file or the whole new one.
/// Safe to call from any thread; replacements made by this process take turns, since they share
/// one temp name per target.
struct AtomicFile {
    /// Nothing once the new file is durable, else the step that failed with the OS error (the old
    /// file is then untouched and no temp file is left).
    static std::optional<std::string> Replace(const std::filesystem::path& target, std::string_view bytes);

    /// Whether `target`'s folder lets Replace create its temp file: creates that file and removes it.
    /// Nothing when it can, else what the OS said.
    static std::optional<std::string> CheckCanReplace(const std::filesystem::path& target);
};

}  // namespace engine

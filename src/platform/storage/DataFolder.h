#pragma once
#include <filesystem>
#include <optional>

namespace engine {

/// Where the player's files live.
class DataFolder {
public:
    /// `override` (created if missing) when given, else the platform's per-user folder for the game
    /// (on Linux under $XDG_DATA_HOME, or ~/.local/share). Throws std::runtime_error when neither
    /// can be used.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override);
};

}  // namespace engine

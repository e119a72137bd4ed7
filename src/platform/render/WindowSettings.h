#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class KeyValueStore;

/// The window's size and fullscreen switch as kept in the player's store, so the next session
/// opens the way this one was left.
class WindowSettings {
public:
    static constexpr const char* WIDTH_KEY = "window.width";
    static constexpr const char* HEIGHT_KEY = "window.height";
    static constexpr const char* FULLSCREEN_KEY = "window.fullscreen";

    WindowSettings() = delete;

    /// The stored windowed size in screen points, if one is stored. A stored size that is not one
    /// (a side of 0 or below, one side missing: a hand-edited file) is reported in the log and
    /// ignored, so the window fits the display instead.
    static std::optional<glm::ivec2> StoredSize(const KeyValueStore& store);
    static bool StoredFullscreen(const KeyValueStore& store);
    /// Writes only what changed (a resize by dragging sends many sizes).
    static void StoreSize(KeyValueStore& store, glm::ivec2 size);
    static void StoreFullscreen(KeyValueStore& store, bool fullscreen);
};

}  // namespace engine

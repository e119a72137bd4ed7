/*
 * Keeps the window's two sides and its fullscreen switch as integers in a key-value store. Reading
 * gives a size with both sides positive or nothing at all. Writing first compares with what is
 * stored and calls SetInt on a difference or a missing key.
 */
#include "platform/render/WindowSettings.h"

#include <string>

#include "platform/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

std::optional<glm::ivec2> WindowSettings::StoredSize(const KeyValueStore& store) {
    const bool width = store.HasKey(WIDTH_KEY), height = store.HasKey(HEIGHT_KEY);
    // Neither key is simply nothing stored yet and stays silent; one key without the other goes on
    // to the warning.
    if (!width && !height) return std::nullopt;
    const glm::ivec2 size{store.GetInt(WIDTH_KEY, 0), store.GetInt(HEIGHT_KEY, 0)};
    if (!width || !height || size.x <= 0 || size.y <= 0) {
        Log::Warning("the window size kept in " + store.path().string() + " (" + WIDTH_KEY + " " +
                     std::to_string(size.x) + ", " + HEIGHT_KEY + " " + std::to_string(size.y) +
                     ") is not a size: the window fits the display instead");
        return std::nullopt;
    }
    return size;
}

bool WindowSettings::StoredFullscreen(const KeyValueStore& store) { return store.GetInt(FULLSCREEN_KEY, 0) != 0; }

void WindowSettings::StoreSize(KeyValueStore& store, glm::ivec2 size) {
    // A missing key reads as 0 here, so HasKey is what lets a first value of 0 be written.
    if (store.GetInt(WIDTH_KEY, 0) != size.x || !store.HasKey(WIDTH_KEY)) store.SetInt(WIDTH_KEY, size.x);
    if (store.GetInt(HEIGHT_KEY, 0) != size.y || !store.HasKey(HEIGHT_KEY)) store.SetInt(HEIGHT_KEY, size.y);
}

void WindowSettings::StoreFullscreen(KeyValueStore& store, bool fullscreen) {
    // A missing switch reads as false, so the key test makes a first false get stored as 0.
    if (StoredFullscreen(store) != fullscreen || !store.HasKey(FULLSCREEN_KEY))
        store.SetInt(FULLSCREEN_KEY, fullscreen ? 1 : 0);
}

}  // namespace engine

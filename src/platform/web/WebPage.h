#pragma once
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PlayColumn.h"

namespace engine {

/// What the game needs from the page it runs in, when it is built for a browser (the functions
/// exist only there). The page's script (web/pre.js) mounts the browser's persistent storage at
/// `DataFolder()` and fills it from IndexedDB before the game starts, so the store reads what an
/// earlier visit wrote.
class WebPage {
public:
    /// Where progress and settings live: a folder backed by IndexedDB.
    static std::filesystem::path DataFolder();
    /// Copies the data folder to IndexedDB after a write landed in it. The copy runs in the
    /// background; writes while one runs are folded into a second one that follows it.
    static void Persist();
    /// Returns at the browser's next animation frame, or at once when the page is hidden or shown
    /// again, so the game sees the switch in the same moment (a hidden page gets no frames).
    static void WaitForAnimationFrame();
    /// The canvas's size in CSS pixels (the window's points); the page lays it over the viewport.
    static glm::ivec2 CanvasSize();
    /// The viewport's safe-area insets (notch, home bar) in CSS pixels, as the page last read them.
    static SafeInsets SafeAreaInsets();
    /// Asks the browser to vibrate: on and off times in milliseconds, starting with on. Does
    /// nothing where the browser has no vibration (desktops, iOS).
    static void Vibrate(const std::vector<int>& pattern);
};

}  // namespace engine

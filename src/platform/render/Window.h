#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class KeyValueStore;

/// The game's window and its SDL renderer (accelerated with vsync where the platform has one,
/// software otherwise). Without a display there is no window at all (the program runs headless
/// instead); construction throws std::runtime_error with SDL's reason, or saying there is no
/// display when SDL would fall back to a driver that shows nothing (offscreen, dummy) that
/// nobody asked for through SDL_VIDEODRIVER. Its events are read by
/// the input service, which hands it its own (`HandleEvent`); Graphics draws into its renderer
/// (`Graphics::UseWindow`).
///
/// Without a size asked for, it opens portrait 9:16 at the largest size that fits the display's
/// usable area (WindowFit), or at the size kept in the store when that still fits the display, and
/// fullscreen when it was left so. F11 and Alt+Enter switch fullscreen; the switch and the windowed
/// size are kept in the store. It asks SDL for high-density drawing: the renderer's output then has
/// more pixels than the window has points, and Graphics draws at the output's size.
class Window {
public:
    struct Options {
        std::string title = "Bubbles";
        /// In screen points; 0 x 0 fits the display (or takes the stored size). A size asked for
        /// (a replay's, a test's) is used as it is and never stored.
        int width = 0;
        int height = 0;
        /// A size asked for shrinks, keeping its shape, to fit a display too small for it whole
        /// (WindowFit::Within), so no part of the window is off screen.
        bool fitDisplay = false;
        /// Where the size and the fullscreen switch are kept, or null. It must outlive every
        /// HandleEvent call; the destructor does not touch it.
        KeyValueStore* store = nullptr;
    };
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in window points (input coordinates); the renderer's output may have more pixels.
    glm::ivec2 size() const;
    bool fullscreen() const;
    /// Fullscreen on the desktop's own resolution, or back to the window; kept in the store.
    void SetFullscreen(bool fullscreen);
    /// The window's share of SDL's events: F11 or Alt+Enter going down switches fullscreen (true:
    /// the key is taken, the game does not see it); a new windowed size is stored. False for
    /// everything else.
    bool HandleEvent(const SDL_Event& event);

    SDL_Renderer* renderer() const;
    SDL_Window* window() const;
    /// How many times the window's picture may have been lost or uncovered (exposed, shown,
    /// restored, resized): a frame kept on screen must be drawn again after one.
    uint64_t exposures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

/// The game's window and its SDL renderer (accelerated with vsync where the platform has one,
/// software otherwise). Without a display there is no window at all (the program runs headless
/// instead); construction throws std::runtime_error with SDL's reason, or saying there is no
/// display when SDL would fall back to a driver that shows nothing (offscreen, dummy) that
/// nobody asked for through SDL_VIDEODRIVER. Its events are read by
/// the input service; Graphics draws into its renderer (`Graphics::UseWindow`).
class Window {
public:
    struct Options {
        std::string title = "Bubbles";
        int width = 540;
        int height = 960;
    };
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in window points (input coordinates); the renderer's output may have more pixels.
    glm::ivec2 size() const;
    SDL_Renderer* renderer() const;
    SDL_Window* window() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

/// The game's window and its SDL renderer. Without a display there is no window at all (the
/// program runs headless instead); construction throws std::runtime_error with SDL's reason.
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

    /// Handles the window's pending events; true once the player has asked to close it.
    bool PumpEvents();
    /// Shows the frame drawn since the last call.
    void Present();
    glm::ivec2 size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine

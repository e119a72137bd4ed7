#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "platform/render/Window.h"

namespace testing_support {

/// A real window on SDL's own software renderer and framebuffer (otherwise the offscreen driver
/// brings in OpenGL through EGL, whose drivers keep allocations the leak checker reports), or null
/// where none opens, with the reason in `why` for the test's skip.
inline std::unique_ptr<engine::Window> OpenTestWindow(const engine::Window::Options& options, std::string& why) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    try {
        return std::make_unique<engine::Window>(options);
    } catch (const std::runtime_error& e) {
        why = e.what();
        return nullptr;
    }
}

}  // namespace testing_support

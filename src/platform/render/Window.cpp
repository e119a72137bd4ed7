#include "platform/render/Window.h"

#include <cstring>
#include <stdexcept>

#include <SDL.h>

#include "platform/Log.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

Window::Window(const Options& options) : _impl(std::make_unique<Impl>()) {
    // Touches are mapped by the input service itself; SDL's synthetic mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("could not start SDL video: ") + SDL_GetError() +
                                 " (run with --headless where there is no display)");
    // With no display SDL falls back on its own to a driver that draws nowhere, and the game would
    // run unseen for ever. Such a driver is fine when asked for (SDL_VIDEODRIVER, or the hint).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool drawsNowhere = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (drawsNowhere && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(
            "there is no display to open the game window on (SDL found none through DISPLAY or WAYLAND_DISPLAY): "
            "run with --headless to play without a window, or start the game from a desktop session");
    }
    _impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_impl->window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("could not open the game window: " + error +
                                 " (is there a display? --headless runs without one)");
    }
    _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_impl->renderer) _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!_impl->renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(_impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("could not create a renderer for the game window: " + error);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_impl->renderer, &info) == 0)
        Log::Info(std::string("drawing with SDL's ") + info.name + " renderer" +
                  ((info.flags & SDL_RENDERER_ACCELERATED) ? "" : " (software: slower, but complete)"));
}

Window::~Window() {
    if (_impl->renderer) SDL_DestroyRenderer(_impl->renderer);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_impl->window, &w, &h);
    return {w, h};
}

SDL_Renderer* Window::renderer() const { return _impl->renderer; }
SDL_Window* Window::window() const { return _impl->window; }

}  // namespace engine

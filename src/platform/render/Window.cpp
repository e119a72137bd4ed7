#include "platform/render/Window.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include <SDL.h>

#include "platform/Log.h"
#include "platform/render/WindowFit.h"
#include "platform/render/WindowSettings.h"
#include "platform/storage/KeyValueStore.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

namespace {

/// Where the window may go: the first display's area clear of task bars and docks.
WindowFit::Rect UsableArea() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return {{0, 0}, {0, 0}};
    }
    return {{bounds.x, bounds.y}, {bounds.w, bounds.h}};
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    KeyValueStore* store = nullptr;  // null for a size that was asked for
    uint64_t exposures = 0;          // see exposures()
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
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    glm::ivec2 position{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    glm::ivec2 size{options.width, options.height};
#ifdef __EMSCRIPTEN__
    // The page stretches the canvas over the whole viewport and SDL follows its CSS size through
    // rotations and resizes; the layout inside is the game's. Nothing is stored: the browser
    // decides the size.
    if (size.x <= 0 || size.y <= 0) size = WebPage::CanvasSize();
#endif
    if (size.x <= 0 || size.y <= 0) {
        _impl->store = options.store;
        const WindowFit::Rect usable = UsableArea();
        WindowFit::Rect placed =
            usable.size.x > 0 ? WindowFit::Portrait(usable) : WindowFit::Rect{position, {540, 960}};
        // A size kept from last time only while this display still holds it (a laptop taken off
        // its big monitor opens fitted again).
        if (const std::optional<glm::ivec2> stored =
                _impl->store ? WindowSettings::StoredSize(*_impl->store) : std::nullopt;
            stored && WindowFit::Fits(usable, *stored))
            placed = WindowFit::Centred(usable, *stored);
        position = placed.position;
        size = placed.size;
        if (_impl->store && WindowSettings::StoredFullscreen(*_impl->store)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (options.fitDisplay) {
        if (const WindowFit::Rect usable = UsableArea(); usable.size.x > 0) {
            const WindowFit::Rect placed = WindowFit::Within(usable, size);
            if (placed.size != size)
                Log::Info("the display's usable area is " + std::to_string(usable.size.x) + " x " +
                          std::to_string(usable.size.y) + ": the window opens at " + std::to_string(placed.size.x) +
                          " x " + std::to_string(placed.size.y) + " instead of " + std::to_string(size.x) + " x " +
                          std::to_string(size.y));
            position = placed.position;
            size = placed.size;
        }
    }
    _impl->window = SDL_CreateWindow(options.title.c_str(), position.x, position.y, size.x, size.y, flags);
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

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("could not switch the window ") +
                     (fullscreen ? "to fullscreen" : "back from fullscreen") + ": " + SDL_GetError());
        return;
    }
    if (_impl->store) WindowSettings::StoreFullscreen(*_impl->store, fullscreen);
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
            SetFullscreen(!fullscreen());
            return true;
        }
        return false;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(_impl->window)) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: ++_impl->exposures; break;
            default: break;
        }
    }
    // The size the player gave the window, not the desktop's while fullscreen.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && _impl->store &&
        event.window.windowID == SDL_GetWindowID(_impl->window) && !fullscreen() &&
        !(SDL_GetWindowFlags(_impl->window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        WindowSettings::StoreSize(*_impl->store, {event.window.data1, event.window.data2});
    return false;
}

SDL_Renderer* Window::renderer() const { return _impl->renderer; }
SDL_Window* Window::window() const { return _impl->window; }
uint64_t Window::exposures() const { return _impl->exposures; }

}  // namespace engine

#include "platform/core/FramePacer.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

FramePacer::FramePacer()
    : _frequency(SDL_GetPerformanceFrequency()), _last(SDL_GetPerformanceCounter()), _deadline(_last) {}

float FramePacer::WaitForNextFrame(int fps) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames to the display and stops them while the page is hidden; a sleep
    // here would freeze the page instead.
    (void)fps;
    WebPage::WaitForAnimationFrame();
#else
    if (fps > 0) {
        const uint64_t period = _frequency / static_cast<uint64_t>(fps);
        _deadline += period;
        uint64_t now = SDL_GetPerformanceCounter();
        if (now > _deadline + period) _deadline = now;  // fell far behind: don't try to catch up
        // Sleep whole milliseconds toward the deadline; the last fraction of a millisecond is not
        // worth spinning for, and the deadlines are absolute, so nothing drifts.
        while ((now = SDL_GetPerformanceCounter()) < _deadline) {
            const uint64_t remainingMs = (_deadline - now) * 1000 / _frequency;
            if (remainingMs == 0) break;
            SDL_Delay(static_cast<uint32_t>(remainingMs));
        }
    }
#endif
    const uint64_t now = SDL_GetPerformanceCounter();
    const float delta = static_cast<float>(static_cast<double>(now - _last) / static_cast<double>(_frequency));
    _last = now;
    return delta;
}

}  // namespace engine

#include "platform/core/FramePacer.h"

#include <algorithm>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

/// An event the game will read is queued. SDL's own marker of a finished poll (which a wait
/// may leave behind, and which the input stage never sees) is dropped instead: it would end
/// every sleep at once.
bool EventQueued() {
    SDL_FlushEvent(SDL_POLLSENTINEL);
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
}

}  // namespace
#endif

FramePacer::FramePacer()
    : _frequency(SDL_GetPerformanceFrequency()), _last(SDL_GetPerformanceCounter()), _deadline(_last) {}

float FramePacer::WaitForNextFrame(int fps, int wakeFps) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames to the display and stops them while the page is hidden; a sleep
    // here would freeze the page instead.
    (void)fps;
    (void)wakeFps;
    WebPage::WaitForAnimationFrame();
#else
    if (fps > 0) {
        const uint64_t period = _frequency / static_cast<uint64_t>(fps);
        _deadline += period;
        uint64_t now = SDL_GetPerformanceCounter();
        if (now > _deadline + period) _deadline = now;  // fell far behind: don't try to catch up
        // Until then no event can bring the frame forward: the fastest frames keep their pace.
        const uint64_t earliest =
            wakeFps > 0 ? std::min(_deadline, _last + _frequency / static_cast<uint64_t>(wakeFps)) : _deadline;
        // Sleep whole milliseconds toward the deadline; the last fraction of a millisecond is not
        // worth spinning for, and the deadlines are absolute, so nothing drifts.
        while ((now = SDL_GetPerformanceCounter()) < _deadline) {
            const uint64_t until = now < earliest ? earliest : _deadline;
            const uint64_t remainingMs = (until - now) * 1000 / _frequency;
            if (remainingMs == 0) {
                if (until == _deadline) break;
                continue;  // the last fraction before the earliest moment: look for events next
            }
            if (until == earliest) {
                SDL_Delay(static_cast<uint32_t>(remainingMs));
            } else if (SDL_WaitEventTimeout(nullptr, static_cast<int>(remainingMs)) == 1 && EventQueued()) {
                // Left in the queue for the input stage; the next frame is due a full period on.
                _deadline = SDL_GetPerformanceCounter();
                break;
            }
        }
    }
#endif
    const uint64_t now = SDL_GetPerformanceCounter();
    const float delta = static_cast<float>(static_cast<double>(now - _last) / static_cast<double>(_frequency));
    _last = now;
    return delta;
}

}  // namespace engine

#pragma once
#include <cstdint>

namespace engine {

/// Keeps the window loop at a frame cap by sleeping to each frame's deadline on the
/// high-resolution counter (a busy wait would burn a whole core; displays may report no refresh).
class FramePacer {
public:
    FramePacer();
    /// Sleeps until the next frame is due at `fps` frames per second (no sleep when fps <= 0) and
    /// returns the real seconds since the previous call. With `wakeFps` > 0 (a game paced at a low
    /// rate while it rests) any window or input event ends the sleep, though never sooner than
    /// 1 / wakeFps after the previous frame: a touch is answered by the next frame the full rate
    /// would have drawn, and the frames after it are paced from that moment. Needs SDL's events.
    float WaitForNextFrame(int fps, int wakeFps = 0);

private:
    uint64_t _frequency;
    uint64_t _last;
    uint64_t _deadline;
};

}  // namespace engine

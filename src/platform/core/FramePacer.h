#pragma once
#include <cstdint>

namespace engine {

/// Keeps the window loop at a frame cap by sleeping to each frame's deadline on the
/// high-resolution counter (a busy wait would burn a whole core; displays may report no refresh).
class FramePacer {
public:
    FramePacer();
    /// Sleeps until the next frame is due at `fps` frames per second (no sleep when fps <= 0) and
    /// returns the real seconds since the previous call.
    float WaitForNextFrame(int fps);

private:
    uint64_t _frequency;
    uint64_t _last;
    uint64_t _deadline;
};

}  // namespace engine

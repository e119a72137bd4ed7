#pragma once

namespace engine {

/// The running engine's output size in pixels; follows window resizes.
struct Screen {
    static int width();
    static int height();
};

}  // namespace engine

#pragma once
#include "platform/render/PlayColumn.h"

namespace engine {

/// The running engine's output size in pixels; follows window resizes.
struct Screen {
    static int width();
    static int height();
    /// The portrait column the game is played in, in output pixels (Graphics::playColumn).
    static PlayColumn::Rect playColumn();
};

}  // namespace engine

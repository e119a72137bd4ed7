#pragma once
#include <cstdint>
#include <string>

#include "data/BubbleSymbol.h"
#include "platform/render/Color.h"

/// One colour of the bubble set, as bubbles/BubbleSet.json gives it. The defaults are the file's.
struct BubbleColorAsset {
    std::string name;
    engine::Color color;
    float gloss = 1.0f;  // 0 to 1
    engine::Color splatterColor = engine::Color::Black();
    /// The shape shown on bubbles of this colour when the player turns symbols on; the file's
    /// default is the symbol at the colour's place in the set.
    BubbleSymbol symbol = BubbleSymbol::Dot;
    /// The burst when a bubble of this colour pops.
    struct Particles {
        uint32_t count = 12;
        engine::Color color;  // the file's default is the bubble's own colour
        float size = 0.3f;    // world units
        float speed = 6.0f;   // units per second
        float lifetime = 0.5f;
    } particles;
};

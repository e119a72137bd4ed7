#pragma once
#include <array>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

namespace testing_support {

/// The game's seven bubble colours (Red, Blue, Green, Orange, Yellow, Purple, Pink).
inline constexpr std::array<engine::Color, 7> BUBBLE_COLORS = {
    engine::Color::FromHex(0xff3b4e), engine::Color::FromHex(0x2f8cff), engine::Color::FromHex(0x2ed25f),
    engine::Color::FromHex(0xff8a1f), engine::Color::FromHex(0xffd21f), engine::Color::FromHex(0x9b5cff),
    engine::Color::FromHex(0xff5fb8)};

/// A glass bubble of diameter `diameter` with liquid inside, as the game's bubble template draws
/// it: the liquid below, the glass above.
engine::SceneObject& MakeBubble(engine::Engine& engine, const engine::Color& color, glm::vec3 position, float diameter,
                                float fill, float wobbleX, int order = 0);

/// The picture in docs/demo.png: every bubble colour, a star, an aim line, a slider and labels
/// over a gradient. Built into the active scene of `engine`.
void BuildDemoScene(engine::Engine& engine);

}  // namespace testing_support

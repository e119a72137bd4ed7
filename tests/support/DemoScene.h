#pragma once
#include <array>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

namespace testing_support {

/// Seven plain colours (red, blue, green, orange, yellow, purple, pink) for engine pictures that
/// probe a bubble by its hue.
inline constexpr std::array<engine::Color, 7> BUBBLE_COLORS = {
    engine::Color::FromHex(0xff3b4e), engine::Color::FromHex(0x2f8cff), engine::Color::FromHex(0x2ed25f),
    engine::Color::FromHex(0xff8a1f), engine::Color::FromHex(0xffd21f), engine::Color::FromHex(0x9b5cff),
    engine::Color::FromHex(0xff5fb8)};

/// The shipped bubble set, in the order of assets/bubbles/BubbleSet.json (Vermilion, Amber, Lemon,
/// Jade, Sky, Cobalt, Orchid), so docs/demo.png shows the colours a player sees.
inline constexpr std::array<engine::Color, 7> SHIPPED_COLORS = {
    engine::Color::FromHex(0xff564d), engine::Color::FromHex(0xfba500), engine::Color::FromHex(0xd2ff1e),
    engine::Color::FromHex(0x07a661), engine::Color::FromHex(0xb4faff), engine::Color::FromHex(0x4291fb),
    engine::Color::FromHex(0xf7a6f9)};

/// A glass bubble of diameter `diameter` with liquid inside, as the game's bubble template draws
/// it: the liquid below, the glass above.
engine::SceneObject& MakeBubble(engine::Engine& engine, const engine::Color& color, glm::vec3 position, float diameter,
                                float fill, float wobbleX, int order = 0);

/// The picture in docs/demo.png: every bubble colour, a star, an aim line, a slider and labels
/// over a gradient. Built into the active scene of `engine`.
void BuildDemoScene(engine::Engine& engine);

}  // namespace testing_support

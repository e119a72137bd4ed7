// Pictures Graphics made (baked bubbles, the backdrop's still runs) are copied onto the offscreen
// frame by Graphics itself: the copy must leave the bytes SDL's copy leaves.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/DemoScene.h"
#include "support/FrameCompare.h"

namespace {

using namespace engine;

SpriteRenderer& Piece(Engine& engine, std::shared_ptr<Sprite> sprite, glm::vec2 at, glm::vec2 scale, Color color,
                      int order, bool still) {
    auto& object = engine.CreateObject("Piece");
    object.transform().SetPosition({at, 0});
    object.transform().SetLocalScale({scale, 1});
    auto& r = object.AddComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.color = color;
    r.sortingOrder = order;
    r.still = still;
    return r;
}

TEST(OwnCopyTest, LeavesTheBytesSdlsCopyLeaves) {
    Engine engine;
    auto& graphics = engine.Service<Graphics>();
    auto& object = engine.CreateObject("Main Camera");
    object.transform().SetPosition({0, 0, -10});
    object.AddComponent<Camera>().orthographicSize = 8.0f;
    // An opaque still run (the sky with a glow), a turning shaft, and a translucent still run over it
    // (a hill): the first is copied as it is, the second blended.
    Piece(engine, Sprite::Gradient({12, 20}, Color::FromHex(0x19224a), Color::FromHex(0x0c1330), 5, 6), {0, 0}, {1, 1},
          Color::White(), -20, true);
    Piece(engine, Sprite::Circle(), {2, 4}, {5, 5}, Color::FromHex(0xd9c8ff, 0.3f), -19, true);
    Piece(engine, Sprite::Gradient({1, 20}, Color(1, 1, 1, 0), Color(1, 1, 1, 0.3f), 1, 0), {-1, 2}, {2, 1},
          Color::White(), -18, false)
        .transform()
        .SetLocalEulerAngles({0, 0, 20});
    Piece(engine, Sprite::Circle(), {-2, -8}, {11, 11}, Color::FromHex(0x141c40, 0.8f), -17, true);
    // Bubbles of several sizes, none a whole number of pixels across (60 pixels a unit), some
    // reaching past each side of the frame: each one's liquid and glass are pictures with soft,
    // translucent and opaque pixels.
    const struct {
        glm::vec2 at;
        float diameter;
    } bubbles[] = {{{0, 0}, 1.81f},       {{2.1f, 1.3f}, 1.13f}, {{-4.4f, 2}, 1.79f},    {{4.6f, -3}, 2.21f},
                   {{0.3f, 8.1f}, 1.52f}, {{-1, -8.2f}, 1.27f},  {{-2.2f, -3.7f}, 0.71f}};
    int colour = 0;
    for (const auto& b : bubbles)
        testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[colour++ % 7], {b.at, 0}, b.diameter, 0.6f,
                                    0.0f);
    std::vector<Color> frames[2];
    for (int pass = 0; pass < 2; ++pass) {
        graphics.ownCopy = pass == 0;
        engine.Frame(0.0f);
        // Every liquid and glass is drawn at its own size and copied as it is, none stretched, and
        // so are both still runs.
        EXPECT_EQ(graphics.stats().ownCopies, pass == 0 ? int(2 * std::size(bubbles) + 2) : 0);
        frames[pass] = graphics.ReadFrame();
    }
    const auto d = testing_support::CompareFrames(frames[0], frames[1], 0.0f);
    EXPECT_EQ(d.differing, 0u) << "largest difference " << d.largest * 255 << " / 255";
}

}  // namespace

/*
 * Draws short texts with Lettering::Make and reads the resulting surface back to check its layers
 * and its size. The fixture's style gives fill, outline and shadow colours that can be told apart
 * by channel, and the tests sort pixels or compare sizes on that basis. The fonts come from the
 * engine's Graphics service, so the engine has to exist first.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/Lettering.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;

// Reads four bytes a pixel in the order red, green, blue, alpha. Rows are stepped by pitch, which
// may exceed four times the width, and x and y must lie inside the surface.
Color PixelOf(const Sprite& sprite, int x, int y) {
    const SDL_Surface* s = sprite.surface();
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

class LetteringTest : public ::testing::Test {
protected:
    LetteringTest() {
        style.top = Color(1, 0, 0);
        style.bottom = Color(0, 0, 1);
        style.outline = Color(0, 1, 0);
        style.outlineWidth = 6;
        style.shadow = Color(0, 0, 0);
        // Twice the outline's width, so the shadow shows below the outline instead of hiding
        // behind it.
        style.shadowOffset = {0, 12};
        style.pixelSize = 80;
    }
    Engine engine;
    FontLibrary& fonts = engine.Service<Graphics>().fonts();
    Lettering::Style style;
};

// Down the middle of a bold "I": clear margin, outline, the fill from its top colour to its bottom
// colour, outline, the shadow below, clear margin.
TEST_F(LetteringTest, LettersAreFilledOutlinedAndShadowedInLayers) {
    auto sprite = Lettering::Make(fonts, "I", style, 50.0f);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->shape(), Sprite::Shape::Image);
    const SDL_Surface* surface = sprite->surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(sprite->size(), glm::vec2(surface->w, surface->h) / 50.0f);

    const int x = surface->w / 2;
    std::vector<std::string> layers;
    Color firstFill, lastFill;
    bool sawFill = false;
    for (int y = 0; y < surface->h; ++y) {
        const Color c = PixelOf(*sprite, x, y);
        std::string layer;
        if (c.a < 0.05f)
            layer = "clear";
        else if (c.a < 0.95f)
            continue;  // an edge blending two layers
        else if (testing_support::Near(c, style.outline, 0.1f))
            layer = "outline";
        else if (testing_support::Near(c, style.shadow, 0.1f))
            layer = "shadow";
        else if (c.g < 0.1f) {
            // A black shadow would pass the green test too, so the shadow check has to come first.
            // The blend from red to blue has no green at any height.
            layer = "fill";
            if (!sawFill) firstFill = c;
            lastFill = c;
            sawFill = true;
        } else {
            layer = "other";
        }
        // Runs of one layer collapse into a single entry, so the list holds the order of layers
        // whatever their thickness.
        if (layers.empty() || layers.back() != layer) layers.push_back(layer);
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"clear", "outline", "fill", "outline", "shadow", "clear"}));
    EXPECT_TRUE(testing_support::Near(firstFill, style.top, 0.05f)) << firstFill;
    EXPECT_TRUE(testing_support::Near(lastFill, style.bottom, 0.05f)) << lastFill;
    EXPECT_LT(PixelOf(*sprite, 0, surface->h / 2).a, 0.05f) << "a clear margin at the side";
}

TEST_F(LetteringTest, TheOutlineAndShadowWidenThePicture) {
    auto outlined = Lettering::Make(fonts, "Great!", style);
    Lettering::Style bare = style;
    bare.outlineWidth = 0;
    // The shadow's offset stays at 12, yet the plain picture is expected to be 12 pixels shorter
    // for it: a clear shadow must take up no room.
    bare.shadow = Color::Clear();
    auto plain = Lettering::Make(fonts, "Great!", bare);
    ASSERT_NE(outlined, nullptr);
    ASSERT_NE(plain, nullptr);
    // With an outline of 6 the picture grows by 12 across and by 12 + 12 = 24 down; the shadow has
    // no sideways offset to add.
    EXPECT_EQ(outlined->surface()->w - plain->surface()->w, 2 * style.outlineWidth);
    EXPECT_EQ(outlined->surface()->h - plain->surface()->h, 2 * style.outlineWidth + style.shadowOffset.y);
    EXPECT_EQ(Lettering::Make(fonts, "", style), nullptr);
}

}  // namespace

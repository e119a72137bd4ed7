/*
 * Renders one image element per case and reads back a single pixel to see whether the sprite
 * covers that spot. Each case gives a rectangle, an aspect setting and a probe offset, and the
 * fixture's offscreen frame supplies the result. The probes sit close to the expected edges, so a
 * wrong fit changes the colour found there.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;

struct FitCase {
    const char* name;
    bool preserveAspect;
    glm::vec2 rectSize;  // canvas units, half a pixel each on the 540 x 960 frame
    glm::ivec2 offset;   // pixels from the rectangle's centre
    bool painted;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ImageFitTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<FitCase> {};

// A sprite twice as wide as tall, in red, drawn into a rectangle centred on the screen.
TEST_P(ImageFitTest, AKeptAspectFitsTheSpriteInsideTheRectangle) {
    const FitCase c = GetParam();
    auto& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    auto& element = Make("Picture", &canvas.transform());
    element.AddComponent<RectTransform>().sizeDelta = c.rectSize;
    auto& image = element.AddComponent<Image>();
    const Color red(1, 0, 0);
    // Both gradient colours are the same red, so a covered pixel has one expected colour wherever
    // the probe falls.
    image.sprite = Sprite::Gradient({2.0f, 1.0f}, red, red, 1, 0);
    image.preserveAspect = c.preserveAspect;
    Step();
    auto& graphics = engine.Service<Graphics>();
    const Color seen = graphics.ReadPixel(270 + c.offset.x, 480 + c.offset.y);
    EXPECT_EQ(testing_support::Near(seen, red, 0.02f), c.painted) << seen;
}

// A 400 unit square is 200 pixels wide, so the kept 2:1 sprite is 200 x 100 and reaches 50 pixels
// up: offset 60 misses it and 45 hits. Stretched, it reaches 100. The 800 x 200 rectangle is
// limited by height to the same 200 x 100.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFitTest,
                         ::testing::Values(FitCase{"square_stretched", false, {400, 400}, {0, 90}, true},
                                           FitCase{"square_kept_above", true, {400, 400}, {0, 60}, false},
                                           FitCase{"square_kept_inside", true, {400, 400}, {95, 45}, true},
                                           FitCase{"wide_kept_beside", true, {800, 200}, {150, 0}, false},
                                           FitCase{"wide_kept_inside", true, {800, 200}, {95, 45}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

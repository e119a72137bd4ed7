#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;

struct PillCase {
    const char* name;
    glm::vec2 size;  // canvas units, half a pixel each on the 540 x 960 frame
    float radius;    // canvas units
};
void PrintTo(const PillCase& c, std::ostream* os) { *os << c.name; }

class RoundedImageTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<PillCase> {};

// A white rounded rectangle on black, centred on the screen. Row by row away from its middle, each
// end can only recede: a row drawn narrower than the rows above and below it on one side is a
// notch in that end's edge.
TEST_P(RoundedImageTest, EachEndRecedesSmoothlyFromItsMiddle) {
    const PillCase c = GetParam();
    auto& canvas = Make("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    auto& element = Make("Pill", &canvas.transform());
    element.AddComponent<RectTransform>().sizeDelta = c.size;
    auto& image = element.AddComponent<Image>();
    image.color = Color::White();
    image.cornerRadius = c.radius;
    Step();
    auto& graphics = engine.Service<Graphics>();
    // Coverage summed along each half row, from the centre outwards: how far the shape reaches on
    // that side, in pixels, its antialiased edge included.
    const int half = static_cast<int>(std::ceil(0.25f * c.size.x)) + 3;
    const int rows = static_cast<int>(std::ceil(0.25f * c.size.y)) + 2;
    const auto reach = [&](int dy, int side) {
        float sum = 0.0f;
        for (int dx = 0; dx < half; ++dx) sum += graphics.ReadPixel(side > 0 ? 270 + dx : 269 - dx, 480 + dy).r;
        return sum;
    };
    for (int side : {-1, 1})
        for (int direction : {-1, 1}) {
            SCOPED_TRACE(std::string(side < 0 ? "left" : "right") +
                         (direction < 0 ? " end, lower half" : " end, upper half"));
            float previous = reach(0, side);
            for (int step = 1; step <= rows; ++step) {
                const float now = reach(direction * step, side);
                EXPECT_LE(now, previous + 0.1f) << "row " << direction * step;
                previous = now;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedImageTest,
                         ::testing::Values(PillCase{"pill", {400, 160}, 80}, PillCase{"big_pill", {600, 180}, 90},
                                           PillCase{"pill_radius_past_half", {400, 140}, 100},
                                           PillCase{"rounded_card", {400, 300}, 60},
                                           PillCase{"circle", {200, 200}, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

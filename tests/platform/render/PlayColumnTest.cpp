// The play column on every screen shape, and the views fitted to it: a camera whose world keeps
// its size against the column, and an overlay canvas laid out in the column with the pieces that
// must reach the screen's edges reaching them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/PlayColumn.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

struct FitCase {
    const char* name;
    glm::ivec2 screen;
    SafeInsets insets;
    PlayColumn::Rect expected;  // worked out by hand
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class PlayColumnFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PlayColumnFitTest, FitsThePortraitColumnInsideTheSafeArea) {
    const FitCase& c = GetParam();
    EXPECT_EQ(PlayColumn::Fit(c.screen, c.insets), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PlayColumnFitTest,
    ::testing::Values(
        // 9:16 and anything taller down to 9:21 is the whole screen.
        FitCase{"Exactly9x16", {540, 960}, {}, {{0, 0}, {540, 960}}},
        FitCase{"Exactly9x21", {360, 840}, {}, {{0, 0}, {360, 840}}},
        FitCase{"Between", {400, 800}, {}, {{0, 0}, {400, 800}}},
        // Taller than 9:21: full width, 9:21 tall, in the middle.
        FitCase{"TallerThan9x21", {360, 1000}, {}, {{0, 80}, {360, 840}}},
        // Wider than 9:16: full height, 9:16 wide, in the middle; 1366 x 768 gives 432 x 768.
        FitCase{"Tablet3x4", {720, 960}, {}, {{90, 0}, {540, 960}}},
        FitCase{"Laptop", {1366, 768}, {}, {{467, 0}, {432, 768}}},
        // 540 * 9 / 16 = 303.75 rounds to 304; (960 - 304) / 2 = 328.
        FitCase{"Landscape960x540", {960, 540}, {}, {{328, 0}, {304, 540}}},
        // The notch and the home bar are left out; so are the rounded corners of a landscape phone.
        FitCase{"Notched", {390, 844}, {.left = 0, .right = 0, .top = 47, .bottom = 34}, {{0, 34}, {390, 763}}},
        FitCase{
            "NotchedLandscape", {844, 390}, {.left = 47, .right = 47, .top = 0, .bottom = 21}, {{318, 21}, {208, 369}}},
        // Insets as large as the screen still leave a pixel, inside the screen.
        FitCase{"InsetsSwallowEverything",
                {100, 200},
                {.left = 500, .right = 500, .top = 500, .bottom = 500},
                {{99, 199}, {1, 1}}},
        FitCase{"OnePixel", {1, 1}, {}, {{0, 0}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

class FittedViewsTest : public testing_support::EngineFixture {
protected:
    Graphics& graphics() { return engine.Service<Graphics>(); }
    static glm::vec2 Corner(const RectTransform& rect, glm::vec2 at) {
        return glm::vec2(rect.localToScreen() * glm::vec4(glm::mix(rect.rect().min, rect.rect().max, at), 0.0f, 1.0f));
    }
};

TEST_F(FittedViewsTest, ACameraFittedToTheColumnKeepsItsWidthAndCentresOnIt) {
    graphics().SetOffscreenSize({1000, 500});
    // A 44-pixel notch on the right of a landscape phone: 956 usable pixels, the column 281 wide
    // (500 * 9 / 16 rounded) at 337, 22 pixels left of the middle.
    graphics().SetSafeInsets({.left = 0, .right = 44, .top = 0, .bottom = 0});
    auto& object = Make("Main Camera");
    object.transform().SetPosition({3.0f, 40.0f, -10.0f});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 99.0f;  // not used once fitted
    camera.columnWidth = 18.0f;

    const PlayColumn::Rect column = graphics().playColumn();
    ASSERT_EQ(column, (PlayColumn::Rect{{337, 0}, {281, 500}}));
    const glm::vec3 left = camera.ScreenToWorldPoint({column.min.x, column.centre().y, 0.0f});
    const glm::vec3 right = camera.ScreenToWorldPoint({column.max().x, column.centre().y, 0.0f});
    EXPECT_NEAR(left.x, 3.0f - 9.0f, 1e-4f);
    EXPECT_NEAR(right.x, 3.0f + 9.0f, 1e-4f);
    EXPECT_NEAR(left.y, 40.0f, 1e-4f);
    const glm::vec3 middle = camera.WorldToScreenPoint({3.0f, 40.0f, 0.0f});
    EXPECT_NEAR(middle.x, column.centre().x, 1e-3f);
    EXPECT_NEAR(middle.y, column.centre().y, 1e-3f);
    // The output past the column is still the camera's: the same scale runs on to the edges.
    EXPECT_NEAR(camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x, 3.0f - 9.0f - 337.0f * 18.0f / 281.0f, 1e-3f);
}

TEST_F(FittedViewsTest, AnOverlayLaysOutInTheColumnAndACoveringChildReachesTheEdges) {
    graphics().SetOffscreenSize({1920, 1080});
    auto& canvasObject = Make("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();
    // One corner piece, a stretched panel, and a dim that covers the screen.
    auto& corner = Make("Corner", &canvasObject.transform()).AddComponent<RectTransform>();
    corner.anchorMin = corner.anchorMax = corner.pivot = {0.0f, 1.0f};
    corner.anchoredPosition = {40.0f, -40.0f};
    corner.sizeDelta = {130.0f, 130.0f};
    auto& panel = Make("Panel", &canvasObject.transform()).AddComponent<RectTransform>();
    panel.Stretch();
    auto& dim = Make("Dim", &canvasObject.transform()).AddComponent<RectTransform>();
    dim.Stretch();
    dim.coverScreen = true;
    dim.gameObject().AddComponent<Image>();
    // Nested under the panel it has no effect: only the canvas's own children reach out.
    auto& nested = Make("Nested", &panel.transform()).AddComponent<RectTransform>();
    nested.Stretch();
    nested.coverScreen = true;
    graphics().SetDrawingEnabled(true);
    Step();

    // 1080 * 9 / 16 = 607.5 rounds to 608 wide, at (1920 - 608) / 2 = 656; 608 / 1080 pixels a unit.
    const float scale = 608.0f / 1080.0f;
    EXPECT_NEAR(Corner(corner, {0, 1}).x, 656.0f + 40.0f * scale, 1e-2f);
    EXPECT_NEAR(Corner(corner, {0, 1}).y, 1080.0f - 40.0f * scale, 1e-2f);
    EXPECT_NEAR(Corner(corner, {1, 0}).x - Corner(corner, {0, 0}).x, 130.0f * scale, 1e-2f);
    for (const RectTransform* column : {&panel, &nested}) {
        SCOPED_TRACE(column->gameObject().name);
        EXPECT_NEAR(Corner(*column, {0, 0}).x, 656.0f, 1e-2f);
        EXPECT_NEAR(Corner(*column, {1, 1}).x, 656.0f + 608.0f, 1e-2f);
    }
    EXPECT_NEAR(Corner(dim, {0, 0}).x, 0.0f, 1e-2f);
    EXPECT_NEAR(Corner(dim, {0, 0}).y, 0.0f, 1e-2f);
    EXPECT_NEAR(Corner(dim, {1, 1}).x, 1920.0f, 1e-2f);
    EXPECT_NEAR(Corner(dim, {1, 1}).y, 1080.0f, 1e-2f);
}

}  // namespace

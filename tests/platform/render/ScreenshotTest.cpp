/*
 * Draws small scenes offscreen and judges them by the pixels that come back, along with the
 * renderer's counts of cached textures, triangles and skipped objects. The fixture holds the
 * engine and a camera; its helpers add discs, canvases and UI rectangles, Render runs whole engine
 * frames, and PixelAt and Frame read the last of them. A change to the scene therefore shows up in
 * a probe only after another Render. The camera gives 30 pixels per world unit and the canvas half
 * a pixel per canvas unit, and the expected positions are worked out from these two scales. Most
 * tests leave a margin for anti-aliasing and rounding instead of asking for exact colours.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/DemoScene.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;
using testing_support::CountDiffering;
using testing_support::Near;

const Color BACKGROUND = Color::FromHex(0x204060);

/// The level's camera over an empty frame, drawn offscreen at 540 x 960.
class ScreenshotTest : public ::testing::Test {
protected:
    // Size 16 is half the view's height, so 32 units fill 960 pixels, 30 to a unit. The 540 pixels
    // across then show x from -9 to 9.
    ScreenshotTest() : graphics(engine.Service<Graphics>()) {
        auto& object = engine.CreateObject("Main Camera");
        object.transform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
        camera->orthographicSize = 16.0f;
        camera->backgroundColor = BACKGROUND;
    }
    void Render(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 64);
    }
    /// Every pixel of the frame drawn last, row by row from the bottom.
    std::vector<Color> Frame() {
        // The pixel (x, y) ends up at index y * 540 + x, which the comparison of baked bubbles
        // relies on.
        std::vector<Color> pixels;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) pixels.push_back(graphics.ReadPixel(x, y));
        return pixels;
    }
    Color PixelAt(glm::vec3 world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return graphics.ReadPixel(int(s.x), int(s.y));
    }
    // The mesh is left at its default, a disc one unit across, so the scale is the diameter: 10
    // gives a radius of 5 units or 150 pixels. A negative z is nearer to the camera, which stands
    // at z = -10.
    MeshRenderer& Disc(glm::vec3 at, const Color& color, int order = 0, float diameter = 2.0f) {
        auto& object = engine.CreateObject("Disc");
        object.transform().SetPosition(at);
        object.transform().SetLocalScale(glm::vec3(diameter));
        auto& r = object.AddComponent<MeshRenderer>();
        r.material.color = color;
        r.sortingOrder = order;
        return r;
    }
    // With anchors and pivot at (0, 0), the position is the offset of the lower left corner from
    // the parent's, and the size is absolute. On the canvas used here, {200, 600} with size {400,
    // 400} covers pixels 100 to 300 across and 300 to 500 up.
    RectTransform& UiElement(Transform& parent, glm::vec2 position, glm::vec2 size) {
        auto& object = engine.CreateObject("Element", &parent);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    Canvas& MakeCanvas() {
        auto& object = engine.CreateObject("Canvas");
        return object.AddComponent<Canvas>();
    }

    // Must be declared before graphics, which the constructor's initialiser list fetches from it.
    Engine engine;
    Graphics& graphics;
    Camera* camera = nullptr;
};

TEST_F(ScreenshotTest, TheWholeFrameReadsAsItsPixelsDo) {
    // Two bubbles off the middle, so a frame read upside down or shifted would not match.
    testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[0], {-5.0f, 6.0f, 0.0f}, 3.0f, 1.0f, 0.0f);
    testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[1], {4.0f, -9.0f, 0.0f}, 3.0f, 1.0f, 0.0f);
    Render();
    const std::vector<Color> frame = graphics.ReadFrame();
    const std::vector<Color> pixels = Frame();
    ASSERT_EQ(frame.size(), pixels.size());
    size_t differing = 0;
    // Counting the mismatches makes a failure report one number instead of printing half a million
    // colours.
    for (size_t i = 0; i < frame.size(); ++i) differing += !(frame[i] == pixels[i]);
    EXPECT_EQ(differing, 0u);
}

TEST_F(ScreenshotTest, BubblesShowTheirColoursAtTheirProjectedPoints) {
    const glm::vec3 red(-5.0f, 6.0f, 0.0f), blue(4.0f, -9.0f, 0.0f);
    testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[0], red, 3.0f, 1.0f, 0.0f);
    testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[1], blue, 3.0f, 1.0f, 0.0f);
    Render();

    // Below the highlight, where the glass shows the liquid.
    const Color r = PixelAt(red + glm::vec3(0.3f, -0.4f, 0)), b = PixelAt(blue + glm::vec3(0.3f, -0.4f, 0));
    // The colour is checked by range, since the glass in front alters the liquid's own shade.
    EXPECT_GT(r.r, 0.6f) << r;
    EXPECT_LT(r.g, 0.35f) << r;
    EXPECT_LT(r.b, 0.4f) << r;
    EXPECT_GT(b.b, 0.6f) << b;
    EXPECT_LT(b.r, 0.35f) << b;
    EXPECT_TRUE(Near(PixelAt({0, 0, 0}), BACKGROUND)) << "nothing drawn between them";
    EXPECT_TRUE(Near(graphics.ReadPixel(0, 0), BACKGROUND));
    // The diameter of 3 puts the edge at 1.5, so this probe lies 0.2 units, or 6 pixels, outside
    // it.
    EXPECT_TRUE(Near(PixelAt(red + glm::vec3(1.7f, 0, 0)), BACKGROUND)) << "the bubble ends at its radius";
}

TEST_F(ScreenshotTest, EdgesAreAntiAliased) {
    Disc({0, 0, 0}, Color(1, 1, 1), 0, 10.0f);  // 30 pixels per unit: a radius of 150 pixels
    Render();
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // Around the edge, straight right and on the diagonal, some pixels are partly covered: a
    // hard-edged disc would give only full white or background.
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(0.7071f, 0.7071f)}) {
        const glm::ivec2 edge(glm::vec2(centre) + dir * 150.0f);
        int partial = 0;
        for (int y = edge.y - 5; y <= edge.y + 5; ++y)
            for (int x = edge.x - 5; x <= edge.x + 5; ++x) {
                // Undoes the blend of white over the background: a red halfway between the two
                // gives 0.5, an untouched pixel 0 and a full one 1. The limits of 0.15 and 0.85
                // leave out pixels that differ from these ends by mere rounding.
                const float coverage = (graphics.ReadPixel(x, y).r - BACKGROUND.r) / (1.0f - BACKGROUND.r);
                partial += coverage > 0.15f && coverage < 0.85f;
            }
        // The window is 11 x 11 pixels. Straight right the edge is nearly vertical and crosses 11
        // rows, so about one partly covered pixel per row is enough to reach 8.
        EXPECT_GE(partial, 8) << "direction " << dir.x << ", " << dir.y;
    }
}

struct OrderCase {
    const char* name;
    int orderA, orderB;
    float zA, zB;
    bool aOnTop;
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// The fixture derives from plain Test, so the parameter support is mixed in here rather than
// through TestWithParam.
class DrawOrderTest : public ScreenshotTest, public ::testing::WithParamInterface<OrderCase> {};

// The two discs share x and y and the projection is orthographic, so they cover each other
// whatever their depth, and the centre pixel shows the winner. In order_beats_depth the first disc
// is nearer, at z = -5, yet loses to the second one's higher order.
TEST_P(DrawOrderTest, SortingOrderThenDepthThenCreation) {
    const OrderCase c = GetParam();
    Disc({0, 0, c.zA}, Color(1, 0, 0), c.orderA);
    Disc({0, 0, c.zB}, Color(0, 0, 1), c.orderB);
    Render();
    const Color centre = PixelAt({0, 0, 0});
    EXPECT_TRUE(Near(centre, c.aOnTop ? Color(1, 0, 0) : Color(0, 0, 1))) << centre;
}

// The lambda turns the case's name into the test's suffix. GoogleTest accepts letters, digits and
// underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, DrawOrderTest,
                         ::testing::Values(OrderCase{"higher_order_on_top", 2, 1, 0, 0, true},
                                           OrderCase{"order_beats_depth", 0, 1, -5, 5, false},
                                           OrderCase{"nearer_on_top", 0, 0, -1, 1, true},
                                           OrderCase{"farther_below", 0, 0, 3, 1, false},
                                           OrderCase{"later_created_on_top", 0, 0, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTest, RenderersDrawAtTheRenderPoseAndFadeWithTheirAlpha) {
    MeshRenderer& disc = Disc({0, 0, 0}, Color(1, 1, 0));
    // The transform's own position stays at the origin; the render pose overrides it for drawing
    // until it is cleared. The quaternion, w first, is no rotation.
    disc.transform().SetRenderPose({6, 6, 0}, glm::quat(1, 0, 0, 0));
    Render();
    EXPECT_TRUE(Near(PixelAt({6, 6, 0}), Color(1, 1, 0)));
    EXPECT_TRUE(Near(PixelAt({0, 0, 0}), BACKGROUND)) << "the physics pose is not drawn";

    disc.transform().ClearRenderPose();
    // Called through the Tintable interface here and on the renderer itself below, so both routes
    // are covered.
    static_cast<Tintable&>(disc).SetAlpha(0.0f);
    Render();
    EXPECT_TRUE(Near(PixelAt({0, 0, 0}), BACKGROUND));
    // The new alpha replaces the old one: were it multiplied in, the disc would stay at 0 and
    // never come back.
    disc.SetAlpha(0.5f);
    Render();
    const Color half = PixelAt({0, 0, 0});
    // Yellow has a red of 1, so at half alpha the pixel lies midway between 1 and the background's
    // red.
    EXPECT_NEAR(half.r, (1 + BACKGROUND.r) / 2, 0.02f) << half;
}

TEST_F(ScreenshotTest, LiquidFollowsItsFillAmount) {
    auto& object = engine.CreateObject("Liquid");
    // Scaled to 10 units, the liquid's shape reaches from y = -5 to 5, and the probe heights below
    // are chosen within that.
    object.transform().SetLocalScale(glm::vec3(10.0f));
    auto& liquid = object.AddComponent<MeshRenderer>();
    liquid.mesh.kind = MeshKind::Liquid;
    liquid.material.color = Color(0, 1, 0);
    const auto covered = [&](float y) { return !Near(PixelAt({0, y, 0}), BACKGROUND, 0.05f); };

    // The y component carries the fill with its sign turned. Taken as a share of the height, 0.3
    // puts the surface at -5 + 3 = -2, between the probes at -3.5 and -1; 0.9 puts it at 4, above
    // the probe at 3.
    liquid.material.SetVector(MeshRenderer::s_FillAmount, {0, -0.3f, 0, 0});
    Render();
    EXPECT_TRUE(covered(-3.5f));
    EXPECT_FALSE(covered(-1.0f)) << "above a 30% level";
    EXPECT_FALSE(covered(3.0f));

    liquid.material.SetVector(MeshRenderer::s_FillAmount, {0, -0.9f, 0, 0});
    Render();
    EXPECT_TRUE(covered(-1.0f));
    EXPECT_TRUE(covered(3.0f));

    // Tilted against sideways motion: one side higher than the other.
    liquid.material.SetVector(MeshRenderer::s_FillAmount, {0, -0.5f, 0, 0});
    liquid.material.SetFloat(MeshRenderer::s_WobbleX, -10.0f);
    Render();
    EXPECT_TRUE(covered(0.0f) || covered(-0.3f));
    const glm::vec3 left(-3.0f, 0.9f, 0), right(3.0f, 0.9f, 0);
    // Both points sit 0.9 above the middle, where a level half fill would cover neither. Exactly
    // one must be covered, and the test leaves open which side rises.
    EXPECT_NE(!Near(PixelAt(left), BACKGROUND, 0.05f), !Near(PixelAt(right), BACKGROUND, 0.05f));
}

TEST_F(ScreenshotTest, ALabelShowsInsideItsRectAndEmptyTextDrawsNothing) {
    Canvas& canvas = MakeCanvas();
    // 1080-wide reference on 540 pixels: half a pixel per canvas unit.
    ASSERT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    RectTransform& rect = UiElement(canvas.transform(), {100, 1000}, {800, 200});
    auto& text = rect.gameObject().AddComponent<Text>();
    text.text = "Level 12";
    text.fontSize = 120;
    text.color = Color(1, 1, 1);
    Render();
    // The rect {100, 1000} with size {800, 200} at half a pixel per unit. The strips checked below
    // and above it keep 10 pixels away from its edges.
    const glm::ivec2 min(50, 500), max(450, 600);
    const int inside = CountDiffering(graphics, min, max, BACKGROUND);
    EXPECT_GT(inside, 800) << "glyph pixels inside the label's rect";
    EXPECT_EQ(CountDiffering(graphics, {0, 400}, {540, 490}, BACKGROUND), 0) << "nothing below it";
    EXPECT_EQ(CountDiffering(graphics, {0, 610}, {540, 700}, BACKGROUND), 0) << "nothing above it";

    // The texture is cached: steady text makes no new ones.
    const size_t cached = graphics.cachedTextCount();
    Render();
    EXPECT_EQ(graphics.cachedTextCount(), cached);
    // SDL tells of a render target reset: the cached textures go and the text comes back.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // The fixture asks for Graphics alone; the input service is requested here so that the next
    // frame picks the event from SDL's queue.
    engine.Service<InputSystem>();
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    Render();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // The same number of pixels as before the reset means the label was drawn again in full, not
    // left blank.
    EXPECT_EQ(CountDiffering(graphics, min, max, BACKGROUND), inside);
    EXPECT_EQ(graphics.cachedTextCount(), 1u) << "only the label's texture, made again";

    text.text = "";
    Render();
    EXPECT_EQ(CountDiffering(graphics, min, max, BACKGROUND), 0);
}

TEST_F(ScreenshotTest, PulsingTextDrawsFromAFewCachedSizes) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = UiElement(canvas.transform(), {140, 900}, {800, 300});
    auto& text = rect.gameObject().AddComponent<Text>();
    text.text = "Tap to continue";
    text.fontSize = 90;
    for (int frame = 0; frame < 120; ++frame) {
        // 90 units are 45 pixels at scale 1, so the factor 0.85 to 1.15 sweeps 38.25 to 51.75
        // pixels. One pulse takes about 21 frames, and 120 frames run through more than five.
        const float pulse = 1.0f + 0.15f * std::sin(float(frame) * 0.3f);
        rect.transform().SetLocalScale(glm::vec3(pulse));
        Render();
        EXPECT_GT(CountDiffering(graphics, {70, 450}, {470, 600}, BACKGROUND), 500) << "frame " << frame;
    }
    // 38 to 52 pixels: fifteen sizes rendered exactly, five on the 8% ladder.
    EXPECT_LE(graphics.cachedTextCount(), 6u);

    // Once it stands still it is rendered at its exact size.
    rect.transform().SetLocalScale(glm::vec3(1.0f));
    // The first ten frames let the text settle and make its final texture; the count is taken
    // after that, so the next ten must add nothing.
    Render(10);
    const size_t before = graphics.cachedTextCount();
    Render(10);
    EXPECT_EQ(graphics.cachedTextCount(), before);
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    // Fractions may lie outside 0 to 1, which places the probe beside the rect: -0.1 reads the
    // pixel column 80, 20 to the left of it.
    glm::vec2 coveredPoint, emptyPoint;  // fractions of the rect
    float coverage;
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class ImageFillTest : public ScreenshotTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, CoversItsFillAmountOfTheRect) {
    const FillCase c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& rect = UiElement(canvas.transform(), {200, 600}, {400, 400});  // 200 x 200 pixels
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = Color(1, 0.5f, 0);
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    Render();
    const glm::ivec2 min(100, 300), max(300, 500);
    const float covered = float(CountDiffering(graphics, min, max, BACKGROUND)) / (200.0f * 200.0f);
    // 0.015 of 40000 pixels is 600, or three columns of the square, which leaves room for soft
    // edges.
    EXPECT_NEAR(covered, c.coverage, 0.015f);
    auto pixel = [&](glm::vec2 f) { return graphics.ReadPixel(int(100 + 200 * f.x), int(300 + 200 * f.y)); };
    // An empty fill has no covered point, so the one in its case is a filler and is not read.
    if (c.amount > 0.0f) {
        EXPECT_TRUE(Near(pixel(c.coveredPoint), Color(1, 0.5f, 0))) << pixel(c.coveredPoint);
    }
    EXPECT_TRUE(Near(pixel(c.emptyPoint), BACKGROUND)) << pixel(c.emptyPoint);
}

// For the straight fills, origin 0 starts at the left or the bottom, and 1 fills horizontally from
// the right. The radial cases go clockwise from the top: a quarter covers the upper right, and
// three quarters leave the upper left empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    ::testing::Values(
        FillCase{"horizontal_half", FillMethod::Horizontal, 0, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}, 0.5f},
        FillCase{"horizontal_from_right", FillMethod::Horizontal, 1, 0.25f, {0.9f, 0.5f}, {0.5f, 0.5f}, 0.25f},
        FillCase{"vertical_half", FillMethod::Vertical, 0, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}, 0.5f},
        FillCase{"radial_quarter", FillMethod::Radial360, 0, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}, 0.25f},
        FillCase{"radial_three_quarters", FillMethod::Radial360, 0, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}, 0.75f},
        FillCase{"full", FillMethod::Horizontal, 0, 1.0f, {0.95f, 0.95f}, {-0.1f, 0.5f}, 1.0f},
        FillCase{"empty", FillMethod::Horizontal, 0, 0.0f, {-0.1f, 0.5f}, {0.05f, 0.5f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTest, SpritesAndLinesDraw) {
    auto& object = engine.CreateObject("Splat");
    object.transform().SetPosition({-6, 0, 0});
    object.transform().SetLocalScale(glm::vec3(6.0f));
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Splatter(5);
    sprite.color = Color(1, 0, 1);

    auto& lineObject = engine.CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    line.SetPositions({{2, -10, 0}, {2, 10, 0}});
    line.startWidth = 1.0f;
    line.endWidth = 0.2f;
    line.startColor = Color(0, 1, 0);
    line.endColor = Color(0, 1, 0);
    Render();
    EXPECT_TRUE(Near(PixelAt({-6, 0, 0}), Color(1, 0, 1)));
    // Half a unit from the start the width is about 0.98, so the line reaches x = 2.49 and covers
    // 2.4. Half a unit from the end it is 0.22 and reaches 2.11 at most.
    EXPECT_TRUE(Near(PixelAt({2.4f, -9.5f, 0}), Color(0, 1, 0))) << "wide at the start";
    EXPECT_TRUE(Near(PixelAt({2.4f, 9.5f, 0}), BACKGROUND)) << "narrow at the end";
    EXPECT_TRUE(Near(PixelAt({2.0f, 9.5f, 0}), Color(0, 1, 0), 0.1f));

    line.SetPositionCount(1);
    Render();
    EXPECT_TRUE(Near(PixelAt({2.0f, 0, 0}), BACKGROUND)) << "one point draws nothing";
}

TEST_F(ScreenshotTest, UiDrawsOverTheWorldInHierarchyOrder) {
    // The disc projects to pixel (270, 480), which is also the middle of both UI squares, 220 to
    // 320 by 430 to 530. One probe therefore decides between all of them.
    Disc({0, 0, -5}, Color(1, 0, 0), 100);  // nearest and highest order: still under the UI
    Canvas& canvas = MakeCanvas();
    RectTransform& first = UiElement(canvas.transform(), {440, 860}, {200, 200});
    first.gameObject().AddComponent<Image>().color = Color(0, 1, 0);
    RectTransform& second = UiElement(canvas.transform(), {440, 860}, {200, 200});
    second.gameObject().AddComponent<Image>().color = Color(0, 0, 1);
    // A graphic without a rectangle of its own fills its parent's.
    auto& child = engine.CreateObject("Child", &second.transform());
    auto& childImage = child.AddComponent<Image>();
    childImage.color = Color(1, 1, 0);
    // Invisible at first, so that the child does not hide the blue square it fills.
    childImage.SetAlpha(0.0f);
    Render();
    EXPECT_TRUE(Near(graphics.ReadPixel(270, 480), Color(0, 0, 1)));
    first.transform().SetAsLastSibling();
    Render();
    EXPECT_TRUE(Near(graphics.ReadPixel(270, 480), Color(0, 1, 0)));
    childImage.SetAlpha(1.0f);
    // Back at index 0 the green square is drawn first again. The second one covers it, and its
    // child, now opaque, covers the second.
    first.transform().SetSiblingIndex(0);
    Render();
    EXPECT_TRUE(Near(graphics.ReadPixel(270, 480), Color(1, 1, 0)));
}

// The grid is 15 columns by 20 rows, x from -7 to 7 and y from -10 to 9, fully in view, so culling
// does not lower the counts. A bubble has a glass and a liquid renderer, which makes 600; two
// triangles for each quad make 1200.
TEST_F(ScreenshotTest, ManyBubblesShareTheirMeshesAndPictures) {
    for (int i = 0; i < 300; ++i)
        testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[i % 7],
                                    // NOLINTNEXTLINE(bugprone-integer-division): i / 15 is the row, whole on purpose
                                    {float(i % 15) - 7.0f, float(i / 15) - 10.0f, 0}, 1.0f, 0.8f, 0.0f);
    Render();
    EXPECT_EQ(graphics.stats().renderers, 600);
    EXPECT_LE(graphics.cachedMeshCount(), 2u) << "one glass and one liquid mesh for all of them";
    EXPECT_EQ(graphics.cachedMeshTextureCount(), 14u) << "a glass and a liquid picture per colour";
    EXPECT_EQ(graphics.stats().triangles, 1200) << "each drawn as one quad";
}

// The cached pictures must look like the triangles they stand for: upright, turned, faded,
// sloshing and scaled bubbles drawn both ways give the same frame, give or take rounding.
TEST_F(ScreenshotTest, BakedBubblesMatchTheirTriangles) {
    // Half the usual size doubles the scale to 60 pixels per unit, so the bubbles cover more
    // pixels to compare.
    camera->orthographicSize = 8.0f;
    const struct {
        glm::vec2 at;
        float diameter, fill, wobble, angle, alpha;
    } bubbles[] = {{{-5, 5}, 1.8f, 0.6f, 0.0f, 0.0f, 1.0f},  {{-1, 5}, 1.8f, 0.45f, -6.0f, 0.0f, 1.0f},
                   {{3, 5}, 2.6f, 0.7f, 3.0f, 35.0f, 1.0f},  {{-4, 0}, 1.8f, 0.5f, 0.0f, 180.0f, 1.0f},
                   {{0, 0}, 1.8f, 0.55f, 2.0f, 0.0f, 0.5f},  {{4, 0}, 0.7f, 0.8f, 0.0f, 0.0f, 1.0f},
                   {{0, -5}, 4.0f, 0.3f, -3.0f, 10.0f, 1.0f}};
    int colour = 0;
    for (const auto& b : bubbles) {
        SceneObject& bubble = testing_support::MakeBubble(engine, testing_support::BUBBLE_COLORS[colour++ % 7],
                                                          {b.at, 0}, b.diameter, b.fill, b.wobble);
        bubble.transform().SetLocalEulerAngles({0, 0, b.angle});
        for (MeshRenderer* r : bubble.GetComponentsInChildren<MeshRenderer>()) r->SetAlpha(b.alpha);
    }
    Render();
    // Without this the comparison could pass for nothing: had no picture been baked, both frames
    // would come from triangles.
    ASSERT_GT(graphics.cachedMeshTextureCount(), 0u);
    const std::vector<Color> baked = Frame();
    // Switched only after the baked frame has been read, since the next Render draws over it.
    graphics.bakeShapes = false;
    Render();
    const std::vector<Color> direct = Frame();
    // The largest gap among the three colour channels, so a shift in one channel is not averaged
    // away.
    auto difference = [](const Color& a, const Color& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    // A picture lands on whole pixels, so an edge may sit one pixel off: each pixel is compared
    // with the closest of its neighbours in the other frame.
    int far = 0, total = 0;
    double sum = 0;
    // The outermost pixels are left out so that the 3 x 3 search below stays inside the frame.
    for (int y = 1; y < 959; ++y)
        for (int x = 1; x < 539; ++x) {
            const Color& mine = baked[size_t(y) * 540 + x];
            // Pixels that are background in both frames are not counted; they would pull the
            // average towards zero and hide real differences.
            if (Near(mine, BACKGROUND) && Near(direct[size_t(y) * 540 + x], BACKGROUND)) continue;
            float d = 1.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    d = std::min(d, difference(mine, direct[size_t(y + dy) * 540 + x + dx]));
            ++total;
            sum += d;
            far += d > 24.0f / 255.0f;
        }
    ASSERT_GT(total, 10000) << "the bubbles were drawn";
    EXPECT_LT(sum / total, 2.0 / 255.0) << "on average within a level or two";
    // Whole-number division: 10001 compared pixels would allow at most 9 that differ by more than
    // 24 levels.
    EXPECT_LT(far, total / 1000) << "hardly a pixel differs more";
}

TEST_F(ScreenshotTest, RenderersFarOffScreenAreSkipped) {
    Disc({0, 0, 0}, Color(1, 0, 0));
    Disc({0, 40, 0}, Color(1, 0, 0));  // the next phase up, 25+ units away
    auto& sprite = engine.CreateObject("Far").AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Star();
    sprite.transform().SetPosition({-30, 0, 0});
    // Its centre at 9.5 is off the screen, but with a radius of 1 it begins at 8.5. Culling has to
    // go by the extent, since a test of the centre alone would drop it and make the count 3.
    auto& edge = Disc({9.5f, 0, 0}, Color(0, 0, 1), 0, 2.0f);  // the screen ends at x = 9: half of it shows
    Render();
    EXPECT_EQ(graphics.stats().culled, 2);
    // Column 539 is the last one, just short of x = 9, and the row is that of the disc's centre.
    EXPECT_TRUE(
        Near(graphics.ReadPixel(539, int(camera->WorldToScreenPoint(edge.transform().position()).y)), Color(0, 0, 1)));
}

TEST_F(ScreenshotTest, ScreenshotIsAPngOfTheFrame) {
    Disc({0, 0, 0}, Color(1, 0, 0), 0, 6.0f);
    Render();
    const std::filesystem::path path = "screenshot-test.png";
    graphics.SaveScreenshot(path);
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    // The centre pixel, row 480 from the top.
    Uint32 pixel = 0;
    SDL_LockSurface(loaded);
    // A row is pitch bytes long, which may be more than its pixels need. The 270 * 4 relies on the
    // PNG loading with four bytes per pixel; memcpy avoids a misaligned read.
    std::memcpy(&pixel, static_cast<uint8_t*>(loaded->pixels) + 480 * loaded->pitch + 270 * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, loaded->format, &r, &g, &b, &a);
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    EXPECT_GE(r, 250);
    EXPECT_LE(g, 5);

    // A missing folder is reported by an exception, not passed over in silence or created on the
    // way.
    EXPECT_THROW(graphics.SaveScreenshot("no-such-folder/x.png"), std::runtime_error);
}

}  // namespace

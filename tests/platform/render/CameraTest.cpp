/*
 * Checks how an orthographic camera converts between screen pixels, viewport fractions and world
 * points, and which camera counts as the main one. The conversion tests place a camera through its
 * Transform and take the screen size from Graphics, so the expected pixels follow by hand: screen
 * height divided by twice orthographicSize gives the pixels per world unit, counted from the
 * screen's centre. Screen points have their origin at the bottom left, and their z is the distance
 * in front of the camera. One test changes the camera, its parent or the screen between two
 * conversions, because the matrices are kept from call to call.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screen.h"

namespace {

using engine::Camera;

// A failure is reported at these lines rather than at the caller's, so what has to tell which
// conversion went wrong.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The name also becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct ScreenCase {
    const char* name;
    glm::ivec2 size;
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class CameraConversionTest : public ::testing::TestWithParam<ScreenCase> {};

// The level camera: at (0, 0, -10), half-height 16 world units.
TEST_P(CameraConversionTest, CornersCentreAndRoundTrips) {
    const ScreenCase c = GetParam();
    engine::Engine engine;
    engine.Service<engine::Graphics>().SetOffscreenSize(c.size);
    auto& object = engine.CreateObject("Main Camera");
    object.transform().SetPosition({0, 0, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 16.0f;

    EXPECT_EQ(camera.pixelWidth(), c.size.x);
    EXPECT_EQ(camera.pixelHeight(), c.size.y);
    EXPECT_EQ(engine::Screen::width(), c.size.x);
    EXPECT_EQ(engine::Screen::height(), c.size.y);
    // The size fixes the height, and the width follows the screen's shape: 16 * 540 / 960 = 9
    // units in portrait, about 28.4 in landscape.
    const float halfWidth = 16.0f * float(c.size.x) / float(c.size.y);
    const float w = float(c.size.x), h = float(c.size.y);

    // Depth 0 lands on the camera's plane; depth 10 on the game's plane z = 0.
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 0}), {-halfWidth, -16, -10}, "bottom left");
    ExpectNear(camera.ScreenToWorldPoint({w, h, 0}), {halfWidth, 16, -10}, "top right");
    ExpectNear(camera.ScreenToWorldPoint({w, 0, 10}), {halfWidth, -16, 0}, "bottom right at z 0");
    ExpectNear(camera.ScreenToWorldPoint({0, h, 10}), {-halfWidth, 16, 0}, "top left at z 0");
    ExpectNear(camera.ScreenToWorldPoint({w / 2, h / 2, 10}), {0, 0, 0}, "centre");

    ExpectNear(camera.WorldToScreenPoint({-halfWidth, -16, 0}), {0, 0, 10}, "world bottom left");
    ExpectNear(camera.WorldToScreenPoint({halfWidth, 16, 0}), {w, h, 10}, "world top right");
    ExpectNear(camera.WorldToViewportPoint({halfWidth, 16, 0}), {1, 1, 10}, "viewport top right");
    ExpectNear(camera.WorldToViewportPoint({-halfWidth, -16, 0}), {0, 0, 10}, "viewport bottom left");
    ExpectNear(camera.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10}, "viewport centre");
    // Points off the screen are not clamped: twice the half-width to the right gives 0.5 + 1 =
    // 1.5.
    ExpectNear(camera.WorldToViewportPoint({halfWidth * 2, 0, 0}), {1.5f, 0.5f, 10}, "off screen to the right");

    // The depths differ (10, 12 and 7 from the camera), so the trip back must use the z it was
    // given. In portrait, x = -11 also lies outside the half-width of 9.
    for (glm::vec3 p : {glm::vec3(3.25f, -7.5f, 0), glm::vec3(-11, 15.5f, 2), glm::vec3(0.1f, 0.2f, -3)}) {
        ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, "world round trip");
        ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p)), p, "viewport round trip");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraConversionTest,
                         ::testing::Values(ScreenCase{"portrait", {540, 960}}, ScreenCase{"landscape", {960, 540}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, ConversionsFollowTheCameraAndTheScreen) {
    engine::Engine engine;
    // No size is set at first, so the first two checks rely on the default offscreen size of 540
    // by 960.
    auto& graphics = engine.Service<engine::Graphics>();
    auto& object = engine.CreateObject("Main Camera");
    object.transform().SetPosition({2, 25, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 10.0f;
    // 960 pixels over 20 units: 48 pixels per unit, centred on the camera.
    ExpectNear(camera.WorldToScreenPoint({2, 25, 0}), {270, 480, 10}, "camera centre");
    ExpectNear(camera.WorldToScreenPoint({3, 26, 0}), {318, 528, 10}, "one unit up and right");

    graphics.SetOffscreenSize({400, 800});
    // Now 800 pixels cover 20 units, 40 a unit: the centre is (200, 400), and one unit right and
    // up gives (240, 440).
    ExpectNear(camera.WorldToScreenPoint({3, 26, 0}), {240, 440, 10}, "after the screen changed");
}

TEST(CameraTest, ConversionsAskedAgainAfterAChangeSeeTheChange) {
    // The camera keeps its matrices between calls: each change below comes after a conversion
    // and must show in the next one, both ways.
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture and work only on the
        // objects passed in.
        void (*change)(engine::Engine&, engine::Transform& rig, Camera&);
        glm::vec3 expected;  // where the world point (3, 26, 0) lands on the screen
    };
    // Each case starts from 48 pixels a unit with the point at (318, 528). Halving the size to 5
    // doubles the scale to 96, giving (270 + 96, 480 + 96). A column of 5.4 units across 540
    // pixels makes it 100, giving (370, 580).
    const Case cases[] = {
        {"nothing changed", [](engine::Engine&, engine::Transform&, Camera&) {}, {318, 528, 10}},
        {"the camera moved",
         [](engine::Engine&, engine::Transform&, Camera& c) {
             // The point is now straight above the camera, so x falls back to the centre, 270.
             c.transform().SetPosition({3, 25, -10});
         },
         {270, 528, 10}},
        {"the camera turned a quarter",
         [](engine::Engine&, engine::Transform&, Camera& c) {
             // The camera's right now points along world +y and its up along world -x, so the
             // offset (1, 1) becomes (1, -1): 270 + 48 and 480 - 48.
             c.transform().SetEulerAngles({0, 0, 90});
         },
         {318, 432, 10}},
        {"its parent moved",
         [](engine::Engine&, engine::Transform& rig, Camera&) {
             // The camera's own local position stays the same, so the kept matrices must also
             // notice a move further up the hierarchy.
             rig.SetPosition({1, 0, 0});
         },
         {270, 528, 10}},
        {"its size changed",
         [](engine::Engine&, engine::Transform&, Camera& c) { c.orthographicSize = 5.0f; },
         {366, 576, 10}},
        {"fitted to the column",
         [](engine::Engine&, engine::Transform&, Camera& c) { c.columnWidth = 5.4f; },
         {370, 580, 10}},
        {"the screen changed",
         [](engine::Engine& e, engine::Transform&, Camera&) {
             e.Service<engine::Graphics>().SetOffscreenSize({400, 800});
         },
         {240, 440, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps one change from adding to the next.
        engine::Engine engine;
        engine.Service<engine::Graphics>().SetOffscreenSize({540, 960});
        auto& rig = engine.CreateObject("Rig");
        auto& object = engine.CreateObject("Main Camera", &rig.transform());
        object.transform().SetPosition({2, 25, -10});
        auto& camera = object.AddComponent<Camera>();
        camera.orthographicSize = 10.0f;
        // This call fills the kept matrices; without it a stale one could not show up after the
        // change.
        ExpectNear(camera.WorldToScreenPoint({3, 26, 0}), {318, 528, 10}, "before");
        c.change(engine, rig.transform(), camera);
        ExpectNear(camera.WorldToScreenPoint({3, 26, 0}), c.expected, "after");
        // The inverse has to be refreshed as well, not just the world-to-screen direction.
        ExpectNear(camera.ScreenToWorldPoint(c.expected), {3, 26, 0}, "back");
    }
}

TEST(CameraTest, MainIsTheEnabledCameraNamedMainCamera) {
    engine::Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& other = engine.CreateObject("Overlay Camera").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &other) << "any enabled camera stands in when none is named main";
    auto& mainObject = engine.CreateObject("Main Camera");
    auto& main = mainObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    // Enabled again first, so that the fallback below comes from the destruction and not from the
    // disabling.
    main.SetEnabled(true);
    engine.Destroy(mainObject);
    // A frame runs before the check, so the test says nothing of what main() returns between
    // Destroy and the next frame.
    engine.Frame(1.0f / 64);
    EXPECT_EQ(Camera::main(), &other);
}

}  // namespace

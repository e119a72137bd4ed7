// The arena walls fit the screen edges, follow the camera, re-fit on a resize, and send shots back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "scenes/ScreenLayout.h"
#include "scenes/WallsTemplate.h"
#include "shooter/ShotFlight.h"
#include "support/EngineFixture.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class WallsTest : public testing_support::EngineFixture {
protected:
    /// A camera of `halfHeight` over the whole output, or, with `columnWidth`, fitted to the play
    /// column as the level's is.
    Camera& MakeCamera(glm::ivec2 screen, float halfHeight, glm::vec3 position, float columnWidth = 0.0f) {
        engine.Service<Graphics>().SetOffscreenSize(screen);
        auto& object = Make("Main Camera");
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<Camera>();
        camera.orthographicSize = halfHeight;
        camera.columnWidth = columnWidth;
        return camera;
    }
    /// Where the ceiling rail's centre lies below a column top at `top`: its inner face on the
    /// HUD band's lower edge.
    static float Ceiling(float top) { return top - scenes::HUD_BAND_WORLD + 0.25f; }
    /// Spawned as the game manager does: at the world origin, no rotation, no parent.
    SceneObject& Spawn() {
        walls = &scenes::BuildWallsTemplate(engine);
        return engine.Instantiate(*walls, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    }
    static Transform& Wall(SceneObject& root, const char* name) { return *root.transform().Find(name); }

    SceneObject* walls = nullptr;  // the template
};

struct FitCase {
    const char* name;
    glm::ivec2 screen;
    float halfHeight;   // the camera's, or the column's as it works out when fitted to it
    float columnWidth;  // 0: a camera over the whole output
    float cameraZ;
    // Expected, worked out by hand from the column's half extents.
    float halfWidth;
    float acrossLength;  // top and bottom
    float alongLength;   // left and right
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class WallsFitTest : public WallsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(WallsFitTest, WallsLieCentredOnTheColumnEdgesWithTheCeilingUnderTheHud) {
    const FitCase c = GetParam();
    MakeCamera(c.screen, c.halfHeight, {0, 0, c.cameraZ}, c.columnWidth);
    auto& root = Spawn();

    // Fitted on waking, and the first frames' follow of a camera at x 0, y 0 changes nothing.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame == 0 ? "on spawning" : "after frames");
        ExpectNear(Wall(root, "Left").position(), {-c.halfWidth, 0, 0}, "left");
        ExpectNear(Wall(root, "Right").position(), {c.halfWidth, 0, 0}, "right");
        ExpectNear(Wall(root, "Bottom").position(), {0, -c.halfHeight, 0}, "bottom");
        ExpectNear(Wall(root, "Top").position(), {0, Ceiling(c.halfHeight), 0}, "top");
        ExpectNear(Wall(root, "Top").localScale(), {c.acrossLength, 0.5f, 0}, "top scale");
        ExpectNear(Wall(root, "Bottom").localScale(), {c.acrossLength, 0.5f, 0}, "bottom scale");
        ExpectNear(Wall(root, "Left").localScale(), {0.5f, c.alongLength, 0}, "left scale");
        ExpectNear(Wall(root, "Right").localScale(), {0.5f, c.alongLength, 0}, "right scale");
        Step();
    }
    // The copy's references were pointed at the copy: the template's walls are untouched.
    for (const char* name : {"Left", "Top", "Right", "Bottom"}) {
        ExpectNear(Wall(*walls, name).position(), {0, 0, 0}, std::string("template ") + name);
        ExpectNear(Wall(*walls, name).localScale(), {1, 1, 1}, std::string("template ") + name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WallsFitTest,
    // 960 x 540: a 304-pixel column (540 * 9 / 16, rounded) 18 units wide.
    ::testing::Values(FitCase{"Tall400x800", {400, 800}, 10.0f, 0.0f, 0.0f, 5.0f, 9.5f, 20.0f},
                      FitCase{"Level540x960", {540, 960}, 16.0f, 18.0f, -10.0f, 9.0f, 17.5f, 32.0f},
                      FitCase{"Landscape960x540",
                              {960, 540},
                              270.0f * 18.0f / 304.0f,
                              18.0f,
                              -10.0f,
                              9.0f,
                              17.5f,
                              540.0f * 18.0f / 304.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallsTest, ResizeRefitsInTheFrameItIsSeenAndOnlyOnce) {
    // A 9:16 column 10 units across.
    MakeCamera({450, 800}, 0.0f, {0, 0, -10}, 10.0f);
    auto& root = Spawn();
    Step();

    // The device turned on its side: the column is 225 x 400 pixels in the middle, 22.5 pixels
    // a unit, so the sides stay 5 out and the floor drops to 200 / 22.5 below the middle.
    engine.Service<Graphics>().SetOffscreenSize({800, 400});
    Step();
    const float half = 200.0f / 22.5f;
    ExpectNear(Wall(root, "Left").position(), {-5, 0, 0}, "left");
    ExpectNear(Wall(root, "Right").position(), {5, 0, 0}, "right");
    ExpectNear(Wall(root, "Bottom").position(), {0, -half, 0}, "bottom");
    ExpectNear(Wall(root, "Top").position(), {0, Ceiling(half), 0}, "top");
    ExpectNear(Wall(root, "Top").localScale(), {9.5f, 0.5f, 0}, "top scale");
    ExpectNear(Wall(root, "Left").localScale(), {0.5f, 2 * half, 0}, "left scale");

    // Safe insets move the column, and the walls follow in the frame they are seen.
    // 320 pixels tall under an 80-pixel notch: 180 wide, 18 pixels a unit, the camera on the
    // column's middle.
    engine.Service<Graphics>().SetSafeInsets({.left = 0, .right = 0, .top = 80, .bottom = 0});
    Step();
    ExpectNear(Wall(root, "Left").position(), {-5, 0, 0}, "left under a notch");
    ExpectNear(Wall(root, "Top").position(), {0, Ceiling(160.0f / 18.0f), 0}, "top under a notch");
    ExpectNear(Wall(root, "Left").localScale(), {0.5f, 320.0f / 18.0f, 0}, "left under a notch");

    // The new size was stored: a further fit would put this wall back on the screen edge.
    Wall(root, "Left").SetPosition({-3, 7, 0});
    Wall(root, "Left").SetLocalScale({2, 2, 0});
    Step(2);
    ExpectNear(Wall(root, "Left").position(), {-3, 7, 0}, "left moved by hand");
    ExpectNear(Wall(root, "Left").localScale(), {2, 2, 0}, "left scaled by hand");
}

TEST_F(WallsTest, CameraMovingUpCarriesTheWallsWithoutRefitting) {
    Camera& camera = MakeCamera({540, 960}, 16.0f, {0, 0, -10});
    auto& root = Spawn();
    Step();
    const char* names[] = {"Left", "Top", "Right", "Bottom"};
    glm::vec3 positions[4], scales[4];
    for (int i = 0; i < 4; ++i) {
        positions[i] = Wall(root, names[i]).position();
        scales[i] = Wall(root, names[i]).localScale();
    }

    camera.transform().SetPosition({0, 25, -10});
    Step();
    // A fit would have put the side walls back at height 0.
    for (int i = 0; i < 4; ++i) {
        ExpectNear(Wall(root, names[i]).position(), positions[i] + glm::vec3(0, 25, 0), names[i]);
        ExpectNear(Wall(root, names[i]).localScale(), scales[i], names[i]);
    }
    ExpectNear(root.transform().position(), {0, 25, 0}, "root keeps its own z, not the camera's");
}

struct ShotCase {
    const char* name;
    PhysicsMaterial2D material;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class WallsShotTest : public WallsTest, public ::testing::WithParamInterface<ShotCase> {};

// A shot as the game fires one bounces on its own material; a dull, grippy one shows that the
// rails themselves are bouncy and frictionless (Box2D takes the larger bounciness and the
// geometric mean of the frictions).
TEST_P(WallsShotTest, ShotAtASideWallReboundsMirrorTrueInsideTheView) {
    MakeCamera({540, 960}, 16.0f, {0, 0, -10});
    Spawn();
    auto& shot = Make("Shot");
    shot.transform().SetPosition({0, -10, 0});
    auto& collider = shot.AddComponent<CircleCollider2D>();
    collider.SetRadius(0.5f);
    collider.SetSharedMaterial(GetParam().material);
    auto& body = shot.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    body.SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // Flown under the shot rule, as the magazine flies its shots.
    ShotFlight::InstallIn(body.gameObject().engine().Service<PhysicsWorld>());
    const glm::vec2 launched = glm::normalize(glm::vec2(1, 1)) * 20.0f;
    body.AddForce(launched, ForceMode2D::Impulse);

    // The right wall's inner face is at 9 - 0.25; the centre turns a radius before it.
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        engine.Frame(0.02f);
        widest = std::max(widest, shot.transform().position().x);
    }
    EXPECT_GT(widest, 8.0f) << "the shot should have reached the wall";
    EXPECT_LT(widest, 8.25f + 0.02f);
    EXPECT_NEAR(body.velocity().x, -launched.x, 0.1f) << "sent back from the right wall";
    EXPECT_NEAR(body.velocity().y, launched.y, 0.1f);
    const glm::vec3 p = shot.transform().position();
    EXPECT_TRUE(std::abs(p.x) < 9.0f && std::abs(p.y) < 16.0f) << p.x << ", " << p.y;
}

INSTANTIATE_TEST_SUITE_P(Shots, WallsShotTest,
                         ::testing::Values(ShotCase{"AsFired", {.friction = 0.0f, .bounciness = 1.0f}},
                                           ShotCase{"DullAndGrippy", {.friction = 0.4f, .bounciness = 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallsTest, RailsTintOnlyTheirInnerQuarterUnitAndFaintly) {
    // The level's zoom on a 9:16 phone: 12.6 units across, 22.4 high.
    Camera& camera = MakeCamera({540, 960}, 11.2f, {0, 0, -10});
    Spawn();
    Step();
    auto& graphics = engine.Service<Graphics>();
    const Color background = camera.backgroundColor;
    // About 43 pixels a unit: each rail shows 10.7 pixels.
    struct Probe {
        const char* what;
        glm::ivec2 rail;   // inside the visible part of a rail
        glm::ivec2 clear;  // just past its inner face
    } probes[] = {{"left", {3, 480}, {12, 480}},
                  {"right", {536, 480}, {527, 480}},
                  {"bottom", {270, 3}, {270, 12}},
                  // The ceiling hangs whole under the HUD band: 835 to 856 pixels up.
                  {"top", {270, 840}, {270, 829}}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        const Color rail = graphics.ReadPixel(probe.rail.x, probe.rail.y);
        EXPECT_FALSE(testing_support::Near(rail, background, 6.0f / 255.0f)) << rail;
        EXPECT_TRUE(testing_support::Near(rail, background, 0.2f)) << "a rail stays subtle: " << rail;
        EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(probe.clear.x, probe.clear.y), background));
    }
    EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(270, 480), background)) << "the field stays clear";
    EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(270, 900), background)) << "the HUD's band stays clear";
}

}  // namespace

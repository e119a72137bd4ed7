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
    Camera& MakeCamera(glm::ivec2 screen, float halfHeight, glm::vec3 position) {
        engine.Service<Graphics>().SetOffscreenSize(screen);
        auto& object = Make("Main Camera");
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<Camera>();
        camera.orthographicSize = halfHeight;
        return camera;
    }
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
    float halfHeight;
    float cameraZ;
    // Expected, worked out by hand from the view's half extents.
    float halfWidth;
    float acrossLength;  // top and bottom
    float alongLength;   // left and right
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class WallsFitTest : public WallsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(WallsFitTest, WallsLieCentredOnTheScreenEdgesWhenSpawned) {
    const FitCase c = GetParam();
    MakeCamera(c.screen, c.halfHeight, {0, 0, c.cameraZ});
    auto& root = Spawn();

    // Fitted on waking, and the first frames' follow of a camera at x 0, y 0 changes nothing.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame == 0 ? "on spawning" : "after frames");
        ExpectNear(Wall(root, "Left").position(), {-c.halfWidth, 0, 0}, "left");
        ExpectNear(Wall(root, "Right").position(), {c.halfWidth, 0, 0}, "right");
        ExpectNear(Wall(root, "Bottom").position(), {0, -c.halfHeight, 0}, "bottom");
        ExpectNear(Wall(root, "Top").position(), {0, c.halfHeight, 0}, "top");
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

INSTANTIATE_TEST_SUITE_P(Screens, WallsFitTest,
                         ::testing::Values(FitCase{"Tall400x800", {400, 800}, 10.0f, 0.0f, 5.0f, 9.5f, 20.0f},
                                           FitCase{"Level540x960", {540, 960}, 16.0f, -10.0f, 9.0f, 17.5f, 32.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WallsTest, ResizeRefitsInTheFrameItIsSeenAndOnlyOnce) {
    MakeCamera({400, 800}, 10.0f, {0, 0, -10});
    auto& root = Spawn();
    Step();

    engine.Service<Graphics>().SetOffscreenSize({800, 400});  // the device turned on its side
    Step();
    ExpectNear(Wall(root, "Left").position(), {-20, 0, 0}, "left");
    ExpectNear(Wall(root, "Right").position(), {20, 0, 0}, "right");
    ExpectNear(Wall(root, "Bottom").position(), {0, -10, 0}, "bottom");
    ExpectNear(Wall(root, "Top").position(), {0, 10, 0}, "top");
    ExpectNear(Wall(root, "Top").localScale(), {39.5f, 0.5f, 0}, "top scale");
    ExpectNear(Wall(root, "Left").localScale(), {0.5f, 20, 0}, "left scale");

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
    Camera& camera = MakeCamera({540, 960}, 16.0f, {0, 0, -10});
    Spawn();
    Step();
    auto& graphics = engine.Service<Graphics>();
    const Color background = camera.backgroundColor;
    // 30 pixels a unit: each rail shows 7.5 pixels.
    struct Probe {
        const char* what;
        glm::ivec2 rail;   // inside the visible part of a rail
        glm::ivec2 clear;  // just past its inner face
    } probes[] = {{"left", {3, 480}, {12, 480}},
                  {"right", {536, 480}, {527, 480}},
                  {"bottom", {270, 3}, {270, 12}},
                  {"top", {270, 956}, {270, 947}}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        const Color rail = graphics.ReadPixel(probe.rail.x, probe.rail.y);
        EXPECT_FALSE(testing_support::Near(rail, background, 6.0f / 255.0f)) << rail;
        EXPECT_TRUE(testing_support::Near(rail, background, 0.2f)) << "a rail stays subtle: " << rail;
        EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(probe.clear.x, probe.clear.y), background));
    }
    EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(270, 480), background)) << "the field stays clear";
}

}  // namespace

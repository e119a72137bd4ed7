#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;

// A PNG written by one engine is drawn as a sprite by another, at pixelsPerUnit scale, flipped.
TEST(SpriteTest, ImageFilesLoadAndDrawAtTheirSize) {
    const std::filesystem::path file = "sprite-test.png";
    {
        // 100 x 200 pixels: red on the left half, green on the right.
        Engine painter;
        auto& graphics = painter.Service<Graphics>();
        graphics.SetOffscreenSize({100, 200});
        auto& cam = painter.CreateObject("Main Camera").AddComponent<Camera>();
        cam.transform().SetPosition({0, 0, -10});
        cam.orthographicSize = 1.0f;  // 100 pixels per unit
        cam.backgroundColor = Color(1, 0, 0);
        auto& right = painter.CreateObject("Right");
        right.transform().SetPosition({0.25f, 0, 0});
        auto& mesh = right.AddComponent<MeshRenderer>();
        mesh.mesh.kind = MeshKind::RoundedRect;
        mesh.mesh.size = {0.5f, 2.2f};
        mesh.mesh.cornerRadius = 0.0f;
        mesh.material.color = Color(0, 1, 0);
        painter.Frame(1.0f / 64);
        graphics.SaveScreenshot(file);
    }
    auto sprite = Sprite::Load(file, 50.0f);
    EXPECT_EQ(sprite->shape(), Sprite::Shape::Image);
    EXPECT_EQ(sprite->size(), glm::vec2(2.0f, 4.0f));

    Engine engine;
    auto& graphics = engine.Service<Graphics>();
    auto& cam = engine.CreateObject("Main Camera").AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -10});
    cam.orthographicSize = 16.0f;  // 30 pixels per unit
    cam.backgroundColor = Color(0, 0, 0);
    auto& renderer = engine.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    engine.Frame(1.0f / 64);
    auto at = [&](glm::vec2 world) {
        const glm::vec3 s = cam.WorldToScreenPoint({world, 0});
        return graphics.ReadPixel(int(s.x), int(s.y));
    };
    EXPECT_TRUE(testing_support::Near(at({-0.5f, 0}), Color(1, 0, 0), 0.02f)) << at({-0.5f, 0});
    EXPECT_TRUE(testing_support::Near(at({0.5f, 1.5f}), Color(0, 1, 0), 0.02f)) << at({0.5f, 1.5f});
    EXPECT_TRUE(testing_support::Near(at({1.2f, 0}), Color(0, 0, 0))) << "2 units wide";
    EXPECT_TRUE(testing_support::Near(at({0, 1.9f}), Color(1, 0, 0), 0.02f) ||
                testing_support::Near(at({0, 1.9f}), Color(0, 1, 0), 0.02f))
        << "4 units tall";

    renderer.flipX = true;
    engine.Frame(1.0f / 64);
    EXPECT_TRUE(testing_support::Near(at({-0.5f, 0}), Color(0, 1, 0), 0.02f)) << "mirrored";
}

TEST(SpriteTest, AnUnreadableImageNamesTheFile) {
    std::ofstream("not-an-image.png") << "hello";
    for (const char* path : {"no-such-sprite.png", "not-an-image.png"}) {
        try {
            Sprite::Load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// A flat-polygon sprite marked upright keeps its way up on a turned object, drawn from a baked
// picture or as triangles alike; one that is not upright turns with its object.
TEST(SpriteTest, UprightPolygonsKeepTheirWayUpBakedOrNot) {
    const struct {
        const char* name;
        bool upright, bake;
        bool inkNearApex, inkOnTheLeft;  // the triangle points up unless it turned a quarter left
    } cases[] = {
        {"turning with its object", false, true, false, true},
        {"upright, baked", true, true, true, false},
        {"upright, as triangles", true, false, true, false},
    };
    const auto triangle = Sprite::Polygons("Up", {{{0.0f, 0.5f}, {-0.433f, -0.25f}, {0.433f, -0.25f}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        auto& graphics = engine.Service<Graphics>();
        graphics.SetOffscreenSize({200, 200});
        graphics.bakeShapes = c.bake;
        auto& cam = engine.CreateObject("Main Camera").AddComponent<Camera>();
        cam.transform().SetPosition({0, 0, -10});
        cam.orthographicSize = 1.0f;  // 100 pixels per unit
        cam.backgroundColor = Color(0, 0, 0);
        auto& mark = engine.CreateObject("Mark");
        mark.transform().SetLocalEulerAngles({0, 0, 90});
        auto& renderer = mark.AddComponent<SpriteRenderer>();
        renderer.sprite = triangle;
        renderer.color = Color(1, 1, 1);
        renderer.upright = c.upright;
        engine.Frame(1.0f / 64);
        const auto ink = [&](glm::vec2 world) {
            const glm::vec3 p = cam.WorldToScreenPoint({world, 0});
            return testing_support::Near(graphics.ReadPixel(int(p.x), int(p.y)), Color(1, 1, 1), 0.1f);
        };
        EXPECT_EQ(ink({0.0f, 0.4f}), c.inkNearApex);
        EXPECT_EQ(ink({-0.4f, 0.0f}), c.inkOnTheLeft);
        EXPECT_TRUE(ink({0.0f, 0.0f})) << "the middle is covered either way";
        EXPECT_EQ(graphics.cachedMeshTextureCount() > 0, c.upright && c.bake);
    }
}

}  // namespace

// Still renderers are drawn once into a picture and copied: the copy must look as drawing them
// would, and the picture must be drawn again whenever what it shows changes (and only then).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/FrameCompare.h"

namespace {

using namespace engine;

/// A backdrop of three still pieces with a turning shaft between them and a disc on top: two runs,
/// the sky and its glow on the cleared frame, and a translucent hill over the shaft.
class StillPictureTest : public ::testing::Test {
protected:
    StillPictureTest() : graphics(engine.Service<Graphics>()) {
        auto& object = engine.CreateObject("Main Camera");
        object.transform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
        camera->orthographicSize = 16.0f;
        sky = &Piece(Sprite::Gradient({24, 40}, Color::FromHex(0x19224a), Color::FromHex(0x0c1330), 5, 6), {0, 0},
                     {1, 1}, Color::White(), 0, true);
        glow = &Piece(Sprite::Circle(), {3, 8}, {9, 9}, Color::FromHex(0xd9c8ff, 0.1f), 1, true);
        shaft = &Piece(Sprite::Gradient({1, 40}, Color(1, 1, 1, 0), Color(1, 1, 1, 0.3f), 1, 0), {-2, 4}, {4, 1},
                       Color::White(), 2, false);
        shaft->transform().SetLocalEulerAngles({0, 0, 20});
        hill = &Piece(Sprite::Circle(), {-4, -16}, {22, 22}, Color::FromHex(0x141c40, 0.8f), 3, true);
        disc = &Disc(false);
    }
    MeshRenderer& Disc(bool still) {
        auto& object = engine.CreateObject("Disc");
        object.transform().SetLocalScale(glm::vec3(3));
        auto& r = object.AddComponent<MeshRenderer>();
        r.sortingOrder = 4;
        r.still = still;
        return r;
    }
    SpriteRenderer& Piece(std::shared_ptr<Sprite> sprite, glm::vec2 at, glm::vec2 scale, Color color, int order,
                          bool still) {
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
    /// Draws the frame as it stands (no time passes) copied from the pictures, then drawn piece by
    /// piece, and expects the two alike.
    void ExpectCopyLooksDrawn() {
        graphics.bakeStill = true;
        engine.Frame(0.0f);
        const Graphics::Stats copied = graphics.stats();
        const std::vector<Color> fromPictures = graphics.ReadFrame();
        graphics.bakeStill = false;
        engine.Frame(0.0f);
        EXPECT_EQ(graphics.stats().stillPictures, 0);
        const auto d = testing_support::CompareFrames(fromPictures, graphics.ReadFrame(), 2.0f / 255);
        EXPECT_EQ(d.differing, 0u) << "largest difference " << d.largest * 255 << " / 255";
        graphics.bakeStill = true;
        engine.Frame(0.0f);  // a frame that used no picture let them go: drawn again, all of them
        EXPECT_EQ(graphics.stats().stillDrawn, copied.stillPictures);
    }

    Engine engine;
    Graphics& graphics;
    Camera* camera = nullptr;
    SpriteRenderer *sky = nullptr, *glow = nullptr, *shaft = nullptr, *hill = nullptr;
    MeshRenderer* disc = nullptr;
};

TEST_F(StillPictureTest, TheCopyLooksAsDrawnAndIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    engine.Frame(0.0f);
    EXPECT_EQ(graphics.stats().stillPictures, 2) << "the sky with its glow, and the hill over the shaft";
    EXPECT_EQ(graphics.stats().stillDrawn, 2);
    ExpectCopyLooksDrawn();

    const struct {
        const char* change;
        std::function<void()> make;
        int pictures, drawn;
    } cases[] = {
        {"nothing", [] {}, 2, 0},
        {"time passes: the shaft turns",
         [&] {
             shaft->transform().SetLocalEulerAngles({0, 0, 23});
             engine.Frame(1.0f / 60);
         },
         2, 0},
        {"the hill moves",
         [&] {
             hill->transform().SetPosition({-3, -15.5f, 0});
         },
         2, 1},
        {"the glow is tinted", [&] { glow->color = Color::FromHex(0xffc8d9, 0.1f); }, 2, 1},
        {"the sky changes its picture",
         [&] {
             sky->sprite = Sprite::Gradient({24, 40}, Color::FromHex(0x281f4a), Color::FromHex(0x130e27), 7, 4);
         },
         2, 1},
        {"the hill leaves", [&] { hill->SetEnabled(false); }, 1, 0},
        {"the hill comes back", [&] { hill->SetEnabled(true); }, 2, 1},
        {"the shaft holds still too: one run", [&] { shaft->still = true; }, 1, 1},
        {"the camera moves",
         [&] {
             camera->transform().SetPosition({0.5f, 1, -10});
         },
         1, 1},
        {"the clear colour changes", [&] { camera->backgroundColor = Color::FromHex(0x303030); }, 1, 1},
        {"the output changes shape",
         [&] {
             graphics.SetOffscreenSize({540, 1260});
         },
         1, 1},
        // A scene loaded again makes its backdrop again: new renderers, new sprites, alike.
        {"the sky is made again alike",
         [&] {
             sky->sprite = Sprite::Gradient({24, 40}, Color::FromHex(0x281f4a), Color::FromHex(0x130e27), 7, 4);
         },
         1, 0},
        {"the glow is made again alike, by another renderer",
         [&] {
             glow->SetEnabled(false);
             glow = &Piece(Sprite::Circle(), {3, 8}, {9, 9}, Color::FromHex(0xffc8d9, 0.1f), 1, true);
         },
         1, 0},
        {"the sky is made again with another seed",
         [&] {
             sky->sprite = Sprite::Gradient({24, 40}, Color::FromHex(0x281f4a), Color::FromHex(0x130e27), 8, 4);
         },
         1, 1},
        {"the disc holds still too", [&] { disc->still = true; }, 1, 1},
        {"the disc is made again alike",
         [&] {
             disc->SetEnabled(false);
             disc = &Disc(true);
         },
         1, 0},
        {"the disc is tinted", [&] { disc->material.color = Color::FromHex(0x80c0ff); }, 1, 1},
        {"the disc becomes a star", [&] { disc->mesh.kind = MeshKind::Star; }, 1, 1},
        {"the disc is made again round",
         [&] {
             disc->SetEnabled(false);
             disc = &Disc(true);
         },
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        engine.Frame(0.0f);
        EXPECT_EQ(graphics.stats().stillPictures, c.pictures);
        EXPECT_EQ(graphics.stats().stillDrawn, c.drawn);
        EXPECT_EQ(graphics.cachedStillCount(), static_cast<size_t>(c.pictures));
        ExpectCopyLooksDrawn();
    }
}

}  // namespace

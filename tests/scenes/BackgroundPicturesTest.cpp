// The shipped level backgrounds as a player sees them: each with a row of every bubble colour on
// it, high, in the middle and low over the hills. Every bubble must stand out from the background
// around it, the backgrounds must be dark, calm and unlike each other, and in the "Level" scene
// the background covers the whole view through the camera's glide on any phone or window shape.
// Each background is also written to pictures/ beside the test, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "data/ConfigData.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "presentation/BackgroundSpawner.h"
#include "support/FrameCompare.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"

namespace {

using engine::Color;

// A camera that tells where nothing was drawn.
const Color UNCOVERED = Color::FromHex(0xff00ff);

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
/// The contrast ratio of two colours as screen-reading guidelines measure it: 1 (none) to 21.
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class BackgroundPicturesTest : public testing_support::GameFixture {
protected:
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }
    /// The first level drawn on `background`.
    int FirstLevelOn(int background) {
        const int count = static_cast<int>(content.backgroundPrefabs.size());
        int level = 1;
        while (BackgroundSpawner::BackgroundIndex(level, content.config->ChangeBackgroundEvery(), count) != background)
            ++level;
        return level;
    }
    engine::Camera& MakeCamera() {
        auto& object = Make("Main Camera");
        object.transform().SetPosition({0, 0, -10});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.orthographicSize = 16.0f;
        camera.backgroundColor = UNCOVERED;
        return camera;
    }
    glm::ivec2 Screen(glm::vec2 world) {
        const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint({world, 0.0f});
        return {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    }
    /// The mean colour of the pixels between `inner` and `outer` pixels from `at`.
    Color Mean(glm::ivec2 at, float inner, float outer) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        const int reach = static_cast<int>(std::ceil(outer));
        for (int y = -reach; y <= reach; ++y)
            for (int x = -reach; x <= reach; ++x) {
                const float d = std::hypot(static_cast<float>(x), static_cast<float>(y));
                if (d < inner || d > outer) continue;
                const Color c = graphics().ReadPixel(at.x + x, at.y + y);
                r += c.r, g += c.g, b += c.b, ++n;
            }
        return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
    }
    /// Pixels on a grid over the whole frame that show the camera's clear colour.
    int Uncovered(int step = 3) {
        const glm::ivec2 size = graphics().screenSize();
        int count = 0;
        for (int y = 0; y < size.y; y += step)
            for (int x = 0; x < size.x; x += step)
                count += testing_support::Near(graphics().ReadPixel(x, y), UNCOVERED, 0.02f);
        return count;
    }
};

TEST_F(BackgroundPicturesTest, EveryBubbleColourStandsOutOnEveryCalmDarkBackground) {
    const auto& colours = content.bubbleSet->Bubbles();
    ASSERT_EQ(content.backgroundPrefabs.size(), 4u);
    MakeCamera();
    const float rows[] = {10.0f, 0.0f, -11.5f};  // near the top, the middle, over the hills
    std::vector<Color> means;
    for (const auto& prefab : content.backgroundPrefabs) {
        SCOPED_TRACE(prefab->name);
        engine::SceneObject& background = engine.Instantiate(*prefab, {0, 0, 10}, glm::quat(1, 0, 0, 0));

        // The background alone: dark, calm (little spread of brightness), and covering the view.
        testing_support::KeepPicture(engine, DT, "background-" + std::to_string(means.size()) + "-plain");
        EXPECT_EQ(Uncovered(), 0);
        const glm::ivec2 size = graphics().screenSize();
        double sum = 0, sumSquares = 0, r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < size.y; y += 4)
            for (int x = 0; x < size.x; x += 4) {
                const Color c = graphics().ReadPixel(x, y);
                const float l = Luminance(c);
                sum += l, sumSquares += l * l, r += c.r, g += c.g, b += c.b, ++n;
            }
        const double mean = sum / n;
        EXPECT_LT(mean, 0.05) << "dark";
        EXPECT_LT(std::sqrt(sumSquares / n - mean * mean), 0.02) << "calm";
        means.push_back({static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)});

        // Every colour, three times over.
        std::vector<engine::SceneObject*> bubbles;
        for (float y : rows)
            for (size_t i = 0; i < colours.size(); ++i) {
                const float x = 2.0f * (static_cast<float>(i) - 3.0f);
                engine::SceneObject& bubble =
                    engine.Instantiate(*content.prefabs->BubblePrefab(), {x, y, 0.0f}, glm::quat(1, 0, 0, 0));
                bubble.GetComponent<Bubble>()->Initialize(colours[i]);
                bubbles.push_back(&bubble);
            }
        Step(64);  // the liquid settles
        testing_support::KeepPicture(engine, DT, "background-" + std::to_string(means.size() - 1) + "-bubbles");
        const float pixelsPerUnit = static_cast<float>(size.y) / 32.0f;
        for (engine::SceneObject* bubble : bubbles) {
            const glm::vec2 at(bubble->transform().position());
            SCOPED_TRACE("bubble at " + std::to_string(at.x) + ", " + std::to_string(at.y));
            const Color inside = Mean(Screen(at), 0.0f, 0.3f * pixelsPerUnit);
            const Color around = Mean(Screen(at), 0.62f * pixelsPerUnit, 0.9f * pixelsPerUnit);
            EXPECT_GT(Contrast(inside, around), 2.0f) << inside << " on " << around;
            EXPECT_GT(Distance(inside, around), 0.3f) << inside << " on " << around;
        }
        for (engine::SceneObject* bubble : bubbles) engine.Destroy(*bubble);
        engine.Destroy(background);
        Step();
    }
    for (size_t i = 0; i < means.size(); ++i)
        for (size_t j = i + 1; j < means.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " and " + std::to_string(j));
            EXPECT_GT(Distance(means[i], means[j]), 0.03f) << means[i] << " and " << means[j] << " look alike";
        }
}

TEST_F(BackgroundPicturesTest, TheLevelsBackgroundCoversTheViewThroughTheGlideOnEveryScreenShape) {
    const glm::ivec2 shapes[] = {{432, 960}, {540, 960}, {720, 960}, {960, 540}};  // 20:9 phone to a wide window
    for (glm::ivec2 shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y));
        graphics().SetOffscreenSize(shape);
        StartLevel(2);  // level 3 of the shipped game: three phases to glide down
        ASSERT_GT(engine.FindObjectsOfType<LevelPhase>().size(), 1u);
        engine::Camera& camera = *engine::Camera::main();
        camera.backgroundColor = UNCOVERED;
        float top = camera.transform().position().y, lowest = top;
        for (int moment = 0; moment < 6; ++moment) {
            testing_support::KeepPicture(engine, DT,
                                         "level-background-" + std::to_string(shape.x) + "x" + std::to_string(shape.y) +
                                             "-" + std::to_string(moment));
            EXPECT_EQ(Uncovered(), 0) << "camera at y " << camera.transform().position().y;
            lowest = std::min(lowest, camera.transform().position().y);
            top = std::max(top, camera.transform().position().y);
            Step(40);
        }
        EXPECT_LT(lowest, top - 20.0f) << "the camera went down at least one phase";
    }
}

// The still pieces of a backdrop are copied from a picture drawn once: a level on every background
// must look the same as when each piece is drawn every frame, on a phone and on a landscape window,
// as the camera glides down the phases, the shafts turn and the bubbles settle.
TEST_F(BackgroundPicturesTest, EachLevelsBackdropCopiedFromItsPictureLooksAsDrawnPieceByPiece) {
    const int count = static_cast<int>(content.backgroundPrefabs.size());
    const glm::ivec2 shapes[] = {{540, 960}, {960, 540}};
    for (glm::ivec2 shape : shapes)
        for (int background = 0; background < count; ++background) {
            const int level = FirstLevelOn(background);
            SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y) + ", level " +
                         std::to_string(level));
            graphics().SetOffscreenSize(shape);
            StartLevel(level - 1);
            for (int moment = 0; moment < 3; ++moment) {
                SCOPED_TRACE("moment " + std::to_string(moment));
                Step(45);  // undrawn: the pictures of the moment before are still kept
                graphics().SetDrawingEnabled(true);
                graphics().bakeStill = true;
                engine.Frame(0.0f);
                EXPECT_GE(graphics().stats().stillPictures, 1);
                const std::vector<Color> copied = graphics().ReadFrame();
                graphics().bakeStill = false;
                engine.Frame(0.0f);
                const auto d = testing_support::CompareFrames(copied, graphics().ReadFrame(), 2.0f / 255);
                EXPECT_EQ(d.differing, 0u) << "largest difference " << d.largest * 255 << " / 255";
                graphics().bakeStill = true;
                engine.Frame(0.0f);  // the pictures again, to be kept through the steps
                graphics().SetDrawingEnabled(false);
            }
        }
}

// The bomb is dark at heart: its outer ring must still stand out on each background, wherever
// it flies, from the shooter up to the top.
TEST_F(BackgroundPicturesTest, TheBombStandsOutOnEveryBackground) {
    ASSERT_NE(content.prefabs->BubbleBomb(), nullptr);
    MakeCamera();
    const float pixelsPerUnit = static_cast<float>(graphics().screenSize().y) / 32.0f;
    int shown = -1;
    for (const auto& prefab : content.backgroundPrefabs) {
        SCOPED_TRACE(prefab->name);
        engine::SceneObject& background = engine.Instantiate(*prefab, {0, 0, 10}, glm::quat(1, 0, 0, 0));
        std::vector<engine::SceneObject*> bombs;
        for (glm::vec2 at : {glm::vec2(-5.0f, 10.0f), glm::vec2(0.0f, 0.0f), glm::vec2(5.0f, -11.5f)})
            bombs.push_back(&engine.Instantiate(*content.prefabs->BubbleBomb(), {at, 0.0f}, glm::quat(1, 0, 0, 0)));
        Step(2);
        testing_support::KeepPicture(engine, DT, "background-" + std::to_string(++shown) + "-bomb");
        for (engine::SceneObject* bomb : bombs) {
            const glm::vec2 at(bomb->transform().position());
            SCOPED_TRACE("bomb at " + std::to_string(at.x) + ", " + std::to_string(at.y));
            const Color ring = Mean(Screen(at), 0.4f * pixelsPerUnit, 0.47f * pixelsPerUnit);
            const Color around = Mean(Screen(at), 0.62f * pixelsPerUnit, 0.9f * pixelsPerUnit);
            EXPECT_GT(Contrast(ring, around), 4.0f) << ring << " on " << around;
        }
        for (engine::SceneObject* bomb : bombs) engine.Destroy(*bomb);
        engine.Destroy(background);
        Step();
    }
}

// The gem label's pill is see-through: on no background may a piece of the backdrop (a moon, a
// light) show through it as a shape of its own. Inside the pill, away from the gem and the
// total's white lettering, the pixels are one even tint.
TEST_F(BackgroundPicturesTest, NothingOfTheBackdropShowsAsAShapeInTheGemPill) {
    const int count = static_cast<int>(content.backgroundPrefabs.size());
    for (int background = 0; background < count; ++background) {
        const int level = FirstLevelOn(background);
        SCOPED_TRACE("background " + std::to_string(background) + ", level " + std::to_string(level));
        StartLevel(level - 1);
        Step(64 * 5);  // the fade and the glide are over
        testing_support::KeepPicture(engine, DT, "gem-pill-" + std::to_string(background));
        engine::SceneObject* pill = nullptr;
        engine::SceneObject* gem = nullptr;
        for (auto* rect : engine.Find("GemLabel")->GetComponentsInChildren<engine::RectTransform>()) {
            if (rect->gameObject().name == "Pill") pill = &rect->gameObject();
            if (rect->gameObject().name == "Body" && !gem) gem = &rect->gameObject();
        }
        ASSERT_NE(pill, nullptr);
        ASSERT_NE(gem, nullptr);
        const auto corner = [](engine::SceneObject& object, glm::vec2 at) {
            const auto& rect = *object.GetComponent<engine::RectTransform>();
            return glm::vec2(rect.localToScreen() * glm::vec4(glm::mix(rect.rect().min, rect.rect().max, at), 0, 1));
        };
        const glm::vec2 min = corner(*pill, {0, 0}), max = corner(*pill, {1, 1});
        const float gemRight = corner(*gem, {1, 0}).x;
        const float inset = 0.3f * (max.y - min.y);  // clear of the rounded ends and the edge
        std::vector<float> tints;
        for (int y = static_cast<int>(min.y + inset); y < static_cast<int>(max.y - inset); ++y)
            for (int x = static_cast<int>(gemRight + 2.0f); x < static_cast<int>(max.x - inset); ++x) {
                const Color c = graphics().ReadPixel(x, y);
                // The lettering and its soft edge are lighter than anything of the pill.
                if (std::max({c.r, c.g, c.b}) > 0.3f) continue;
                tints.push_back(Luminance(c));
            }
        ASSERT_GT(tints.size(), 100u);
        std::sort(tints.begin(), tints.end());
        const float spread = tints[tints.size() * 98 / 100] - tints[tints.size() * 2 / 100];
        EXPECT_LT(spread, 0.003f) << spread;
    }
}

// On the offscreen software frame Graphics fills untextured triangles itself, far faster than SDL
// does: every level's frame must look as SDL fills it, on a 9:16 and a 9:21 phone. The colours are
// compared (the frame's own alpha is never shown); the two round their blends each their own way, so
// a few levels apart on some pixels, never a shape's edge in another place.
TEST_F(BackgroundPicturesTest, EachLevelFilledByGraphicsLooksAsSDLFillsIt) {
    const int count = static_cast<int>(content.backgroundPrefabs.size());
    const glm::ivec2 shapes[] = {{540, 960}, {540, 1260}};
    const auto shown = [](std::vector<Color> frame) {
        for (Color& c : frame) c.a = 1.0f;
        return frame;
    };
    for (glm::ivec2 shape : shapes)
        for (int background = 0; background < count; ++background) {
            const int level = FirstLevelOn(background);
            SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y) + ", level " +
                         std::to_string(level));
            graphics().SetOffscreenSize(shape);
            StartLevel(level - 1);
            Step(45);  // the level in place, the shafts turned a little
            graphics().SetDrawingEnabled(true);
            graphics().ownFill = true;
            engine.Frame(0.0f);
            const std::vector<Color> own = shown(graphics().ReadFrame());
            graphics().ownFill = false;
            engine.Frame(0.0f);
            const std::vector<Color> sdl = shown(graphics().ReadFrame());
            graphics().ownFill = true;
            graphics().SetDrawingEnabled(false);
            const size_t pixels = own.size();
            const auto near = testing_support::CompareFrames(own, sdl, 2.0f / 255);
            EXPECT_LT(near.differing, pixels / 20) << "largest difference " << near.largest * 255 << " / 255";
            EXPECT_EQ(testing_support::CompareFrames(own, sdl, 8.0f / 255).differing, 0u)
                << "largest difference " << near.largest * 255 << " / 255";
        }
}

// The HUD's still shapes are copied from pictures drawn once at their place within a pixel: every
// level's frame must look as drawing them as triangles does, on a 9:16 and a 9:21 phone.
TEST_F(BackgroundPicturesTest, EachLevelWithItsHudFromPicturesLooksAsDrawn) {
    const int count = static_cast<int>(content.backgroundPrefabs.size());
    const glm::ivec2 shapes[] = {{540, 960}, {540, 1260}};
    for (glm::ivec2 shape : shapes)
        for (int background = 0; background < count; ++background) {
            const int level = FirstLevelOn(background);
            SCOPED_TRACE(std::to_string(shape.x) + " x " + std::to_string(shape.y) + ", level " +
                         std::to_string(level));
            graphics().SetOffscreenSize(shape);
            StartLevel(level - 1);
            Step(45);
            graphics().SetDrawingEnabled(true);
            // Drawn as triangles while the HUD has not yet held still for a frame, then copied.
            engine.Frame(0.0f);
            const int drawnTriangles = graphics().stats().triangles;
            const std::vector<Color> drawn = graphics().ReadFrame();
            for (int i = 0; i < 3; ++i) engine.Frame(0.0f);
            EXPECT_LT(graphics().stats().triangles, drawnTriangles) << "no shape came from a picture";
            const std::vector<Color> copied = graphics().ReadFrame();
            graphics().SetDrawingEnabled(false);
            const auto near = testing_support::CompareFrames(copied, drawn, 2.0f / 255);
            EXPECT_LT(near.differing, copied.size() / 200) << "largest difference " << near.largest * 255 << " / 255";
            EXPECT_EQ(testing_support::CompareFrames(copied, drawn, 8.0f / 255).differing, 0u)
                << "largest difference " << near.largest * 255 << " / 255";
        }
}

}  // namespace

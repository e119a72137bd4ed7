// The tutorial hints over the shipped "Level" scene as a new player sees them: the hand on
// level 1 and the swap hint on level 2. Each is also written to pictures/ to be looked at.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "tutorials/Tutorial_Shooting.h"
#include "tutorials/Tutorial_Switcher.h"

namespace {

using engine::Color;

class TutorialPicturesTest : public testing_support::GameFixture {
protected:
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }
    Color PixelAt(glm::vec3 world) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return graphics().ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    /// A child's point given in its sprite's unit box, in the world.
    static glm::vec3 OnSprite(const engine::Transform& piece, glm::vec2 local) {
        return piece.TransformPoint(glm::vec3(local, 0.0f));
    }
    /// Pixels of the screen rectangle around `centre` (world units `half` each way) near `color`.
    int CountNear(glm::vec3 centre, glm::vec2 half, const Color& color, float tolerance) {
        const auto* camera = engine::Camera::main();
        const glm::vec3 lo = camera->WorldToScreenPoint(centre - glm::vec3(half, 0.0f));
        const glm::vec3 hi = camera->WorldToScreenPoint(centre + glm::vec3(half, 0.0f));
        int count = 0;
        for (int y = int(lo.y); y < int(hi.y); ++y)
            for (int x = int(lo.x); x < int(hi.x); ++x)
                count += testing_support::Near(graphics().ReadPixel(x, y), color, tolerance);
        return count;
    }
    static bool White(const Color& c) { return std::min({c.r, c.g, c.b}) > 0.8f; }
};

TEST_F(TutorialPicturesTest, LevelOneHandPointsAtTheNearestTarget) {
    StartLevel(0);
    Step(64 * 4);  // past the delay, the camera's glide and the hand's own
    const auto tutorials = engine.FindObjectsOfType<Tutorial_Shooting>();
    ASSERT_EQ(tutorials.size(), 1u);
    engine::SceneObject& hand = *tutorials[0]->HandInstance();
    ASSERT_TRUE(hand.activeSelf());
    testing_support::KeepPicture(engine, DT, "tutorial-level1-hand");

    const engine::Transform& glove = *hand.transform().GetChild(1);
    ASSERT_EQ(glove.gameObject().name, "Glove");
    // The palm and the index finger are white; the finger lies over the target bubble, so the hand
    // draws above the bubbles.
    const glm::vec3 palm = OnSprite(glove, {-0.08f, -0.2f});
    EXPECT_TRUE(White(PixelAt(palm))) << PixelAt(palm);
    const glm::vec3 finger = OnSprite(glove, {-0.08f, 0.40f});
    EXPECT_LT(glm::distance(glm::vec2(finger), glm::vec2(hand.transform().position())), 0.5f)
        << "the fingertip is on the target";
    EXPECT_TRUE(White(PixelAt(finger))) << PixelAt(finger);
}

TEST_F(TutorialPicturesTest, LevelTwoSwapHintSitsOnTheSwapControl) {
    StartLevel(1);
    Step(64 * 2);
    const auto hints = engine.FindObjectsOfType<Tutorial_Switcher>();
    ASSERT_EQ(hints.size(), 1u);
    engine::SceneObject& container = *hints[0]->Container();
    ASSERT_TRUE(container.activeSelf());
    testing_support::KeepPicture(engine, DT, "tutorial-level2-swap");

    const Color yellow = Color::FromHex(0xffd166);
    // The top of the arc between the two loaded bubbles, wherever its breathing has taken it.
    const engine::Transform& arrows = *container.transform().GetChild(0);
    ASSERT_EQ(arrows.gameObject().name, "Arrows");
    const glm::vec3 top = OnSprite(arrows, {0.0f, 1.4f});
    EXPECT_TRUE(testing_support::Near(PixelAt(top), yellow, 0.08f)) << PixelAt(top);
    // "Tap to swap" above it, in the same yellow.
    const engine::Transform& label = *container.transform().GetChild(2);
    ASSERT_EQ(label.gameObject().name, "Label");
    EXPECT_GT(CountNear(label.position(), {2.6f, 0.55f}, yellow, 0.1f), 300);
    // The hand at the swap slot, white.
    const engine::Transform& glove = *container.transform().GetChild(1);
    EXPECT_TRUE(White(PixelAt(OnSprite(glove, {-0.08f, -0.2f}))));
}

}  // namespace

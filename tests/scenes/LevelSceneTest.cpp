// The "Level" scene as it ships: every level of the catalogue builds, and the first one looks as a
// new player meets it.
#include <gtest/gtest.h>

#include <set>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "support/GameFixture.h"
#include "support/PixelProbe.h"

namespace {

// Every case drives the real scene through StartLevel, whose argument is how many levels are
// already finished, so StartLevel(0) opens level 1.
class LevelSceneTest : public testing_support::GameFixture {
protected:
    // Instance is read again on each call, so no test keeps a manager from one StartLevel to the
    // next. It is dereferenced unchecked, so start a level first.
    GameManager& manager() { return *GameManager::Instance; }
};

TEST_F(LevelSceneTest, EveryShippedLevelBuildsWithAllItsBubblesColoured) {
    const auto& levels = *content.levels;
    const size_t count = levels.initialLevels.size() + levels.mainRotation.size();
    ASSERT_GE(levels.initialLevels.size(), 3u);
    ASSERT_GE(levels.mainRotation.size(), 12u);
    for (size_t finished = 0; finished < count; ++finished) {
        SCOPED_TRACE("level " + std::to_string(finished + 1));
        StartLevel(static_cast<int32_t>(finished));
        // The initial levels are played once in order, then the rotation takes over. With three
        // initial levels, finished = 2 picks initialLevels[2] and finished = 3 picks
        // mainRotation[0].
        const LevelInfo& expected = finished < levels.initialLevels.size()
                                        ? levels.initialLevels[finished]
                                        : levels.mainRotation[finished - levels.initialLevels.size()];
        // Addresses are compared, so the manager must hand out the catalogue's own entry; an equal
        // copy would fail.
        EXPECT_EQ(&manager().Level(), &expected);
        EXPECT_EQ(manager().Level().LevelAsInt, static_cast<int32_t>(finished + 1));
        EXPECT_EQ(engine.FindObjectsOfType<LevelPhase>().size(), expected.phasesPrefabs.size());

        // Colours are counted by the address of their BubbleData, so bubbles sharing one entry
        // count once however many there are.
        std::set<const BubbleData*> colours;
        size_t bubbles = 0;
        for (auto* formation : engine.FindObjectsOfType<BubbleFormation>()) {
            EXPECT_NE(formation->Source(), nullptr);
            for (Bubble* bubble : formation->RemainingBubbles()) {
                // Checked before the insert, because a null pointer would otherwise be counted as
                // a colour of its own.
                ASSERT_TRUE(bubble->Data());
                colours.insert(bubble->Data().get());
                ++bubbles;
            }
        }
        EXPECT_GT(bubbles, 0u);
        EXPECT_EQ(colours.size(), manager().Level().DistinctStartingColors.size());
    }
}

TEST_F(LevelSceneTest, AStoredCountOfThreePlaysTheFirstRotationLevel) {
    // This holds only while the catalogue has exactly three initial levels. A fourth would move
    // the first rotation level to a stored count of 4.
    StartLevel(3);
    EXPECT_EQ(manager().Level().LevelAsInt, 4);
    EXPECT_EQ(&manager().Level(), &content.levels->mainRotation.front());
    EXPECT_EQ(&manager().Config(), content.config.get());
}

TEST_F(LevelSceneTest, LevelOneShowsItsFormationWhereTheGlideEndsFramedByTheWalls) {
    auto& graphics = engine.Service<engine::Graphics>();
    StartLevel(0);
    EXPECT_EQ(&manager().Config(), content.tutorialConfig.get());
    EXPECT_EQ(manager().Level().BubblesCount(), manager().Level().ForcedShooterBubbles.size());
    Step(64 * 2);  // the fade and the one-second glide are over
    // Drawing is switched on only now, and the next Step renders the frame that ReadPixel samples
    // below.
    graphics.SetDrawingEnabled(true);
    Step();

    const engine::Camera& camera = *engine::Camera::main();
    EXPECT_FLOAT_EQ(camera.transform().position().y, 0.0f);
    int drawn = 0, total = 0;
    for (auto* formation : engine.FindObjectsOfType<BubbleFormation>())
        for (Bubble* bubble : formation->RemainingBubbles()) {
            const glm::vec3 screen = camera.WorldToScreenPoint(bubble->transform().position());
            const engine::Color pixel = graphics.ReadPixel(int(screen.x), int(screen.y));
            const engine::Color tint = bubble->Data()->Material().color;
            // The liquid fills the lower half: just below the centre shows the bubble's colour.
            const engine::Color below = graphics.ReadPixel(int(screen.x), int(screen.y) - 5);
            ++total;
            // A bubble counts when the pixel below its centre is near its tint and the centre
            // itself differs from the camera's background.
            drawn += testing_support::Near(below, tint, 0.25f) &&
                     !testing_support::Near(pixel, camera.backgroundColor, 0.02f);
        }
    // Without this, an empty board would pass the next check as 0 == 0.
    EXPECT_GT(total, 0);
    EXPECT_EQ(drawn, total) << "every bubble is on screen in its colour";

    // The rails light a few pixels along each side edge, and the middle of the field is clear of them.
    const engine::Color edge = graphics.ReadPixel(2, 300);
    // Both samples share height 300, so only the distance from the side edge differs, and summing
    // the channels compares brightness whatever the rail's colour.
    const engine::Color inside = graphics.ReadPixel(20, 300);
    EXPECT_GT(edge.r + edge.g + edge.b, inside.r + inside.g + inside.b);
}

}  // namespace

// The shooting loop as a player sees it in the shipped game: aiming off a wall with the line
// showing the rebound, a loaded bomb, and its blast. Each moment is written to pictures/ beside
// the test, to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "levels/LevelPhase.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "presentation/BubbleEffects.h"
#include "shooter/BubbleShooterProjectionLine.h"
#include "support/Pictures.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

class ShootingPicturesTest : public ShootingFixture {
protected:
    explicit ShootingPicturesTest(const std::string& assets = ShippedAssets()) : ShootingFixture(assets) {}
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }
    /// Draws the next frame and keeps it as pictures/<name>.png.
    void Picture(const std::string& name) { testing_support::KeepPicture(engine, DT, name); }
    engine::LineRenderer& Line() { return *Shooter().GetComponent<BubbleShooterProjectionLine>()->Line(); }
};

TEST_F(ShootingPicturesTest, AimingOffTheLeftWallShowsTheReboundThenTheShotFliesIt) {
    StartLevel(1);  // level 2: two loaded, the swap control showing
    WaitSettled();
    // Low and to the left: the path meets the side wall before anything it could stick to.
    PressAt(Above(1.75f) + glm::vec2(-3.5f, 0.0f));
    Step(3);
    Picture("aim-rebound");
    ASSERT_GE(Line().positionCount(), 3) << "the line shows at least one rebound";
    const glm::vec3 bounce = Line().GetPosition(1);
    EXPECT_LT(bounce.x, -4.9f) << "the first corner is at the left wall";
    ReleaseAt(Above(1.75f) + glm::vec2(-3.5f, 0.0f));
    Step(2);
    EXPECT_EQ(Line().positionCount(), 0) << "hidden the frame the shot leaves";
    Step(12);
    Picture("shot-in-flight");
}

/// The shipped game with a tuning that loads only bombs.
class BombPicturesTest : private AssetVariant, public ShootingPicturesTest {
protected:
    BombPicturesTest()
        : AssetVariant(ShippedAssets(), "config/Config.json", {{"bombChance", 1.0}}), ShootingPicturesTest(path()) {}
};

TEST_F(BombPicturesTest, ABombIsLoadedLitAndItsBlastPopsTheBubblesItReaches) {
    StartLevel(1);
    WaitSettled();
    ASSERT_NE(dynamic_cast<BubbleBomb*>(Magazine().TopBubble()), nullptr);
    int popped = 0, exploded = 0;
    engine::Connections connections;
    connections += Bubble::OnPopped.Subscribe([&] { ++popped; });
    connections += BubbleBomb::OnExploded.Subscribe([&] { ++exploded; });
    // Aim straight at the nearest bubble of the first formation.
    const BubbleFormation* formation = Manager().CurrentPhase()->BubbleFormations().front();
    glm::vec2 target = SOURCE;
    float nearest = 1e9f;
    for (const Bubble* bubble : formation->RemainingBubbles()) {
        const glm::vec2 at(bubble->transform().position());
        if (glm::distance(at, Above(0.0f)) < nearest) {
            nearest = glm::distance(at, Above(0.0f));
            target = at;
        }
    }
    PressAt(target);
    Step(2);
    Picture("bomb-aimed");
    ReleaseAt(target);
    ASSERT_TRUE(StepUntil([&] { return exploded > 0; }, 200));
    Step(4);
    Picture("bomb-blast");
    EXPECT_GE(popped, 2) << "the blast reaches more than the bubble it touched";
    Step(40);
    Picture("bomb-after");
}

}  // namespace

// A resize while the camera glides down the stack at level start: the walls are fitted around the
// camera where it stands, so they frame the view once it arrives, and a shot off a side wall
// resolves as it always does.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "scenes/ScreenLayout.h"
#include "shooter/Walls.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

class WallsResizeInPlayTest : public ShootingFixture {
protected:
    engine::Transform& Wall(const char* name) const {
        return *engine.FindObjectsOfType<Walls>().at(0)->transform().Find(name);
    }
};

TEST_F(WallsResizeInPlayTest, AResizeDuringTheOpeningGlideKeepsTheWallsOnTheViewAndASideShotResolves) {
    StartLevel(3);  // level 4: three phases, so the glide from the top phase takes three seconds
    StepSeconds(1.0f);
    engine::Camera& camera = *engine::Camera::main();
    ASSERT_GT(camera.transform().position().y, 10.0f) << "still gliding";
    engine.Service<engine::Graphics>().SetOffscreenSize({720, 960});  // the window made wider
    StepSeconds(2.5f);
    ASSERT_NEAR(camera.transform().position().y, 0.0f, 1e-4f) << "the glide is over";

    // The walls lie on the edges of the play column as it now is: 3:4 is wider than the column,
    // so it stands 540 pixels wide in the middle, the side walls 6.3 units out, the ceiling under
    // the HUD's band.
    const engine::PlayColumn::Rect column = engine.Service<engine::Graphics>().playColumn();
    ASSERT_EQ(column, (engine::PlayColumn::Rect{{90.0f, 0.0f}, {540.0f, 960.0f}}));
    const glm::vec3 a = camera.ScreenToWorldPoint({column.min, 0.0f});
    const glm::vec3 b = camera.ScreenToWorldPoint({column.max(), 0.0f});
    EXPECT_NEAR(a.x, -6.3f, 1e-4f);
    EXPECT_NEAR(b.x, 6.3f, 1e-4f);
    const float ceiling = b.y - scenes::HUD_BAND_WORLD + 0.25f;
    for (const auto& [name, expected] :
         {std::pair{"Left", glm::vec2(a.x, 0.0f)}, std::pair{"Right", glm::vec2(b.x, 0.0f)},
          std::pair{"Bottom", glm::vec2(0.0f, a.y)}, std::pair{"Top", glm::vec2(0.0f, ceiling)}}) {
        EXPECT_NEAR(Wall(name).position().x, expected.x, 1e-3f) << name;
        EXPECT_NEAR(Wall(name).position().y, expected.y, 1e-3f) << name;
    }
    EXPECT_NEAR(Wall("Left").localScale().y, b.y - a.y, 1e-3f);

    // Low to the left: off the left wall and up into the formation (or spent on the walls).
    WaitSettled();
    TapAt(Above(0.0f) + glm::vec2(-4.2f, 1.4f));
    ASSERT_TRUE(Shooter().SomethingIsBeingShot()) << "the shot was fired";
    EXPECT_TRUE(WaitLanded(static_cast<int>(3.0f / DT))) << "the shot flew on past where the walls should be";
}

}  // namespace

// The real level scene on screens of many shapes and sizes, notches included: the walls leave the
// whole building area every phase is checked against when it loads (so every shipped phase frames
// fully), the ceiling sits under every piece of the HUD, the HUD stays inside the column, and a
// bubble is big enough to see and aim at with a thumb.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "bubbles/Bubble.h"
#include "data/PhaseAsset.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "shooter/Walls.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

struct ScreenCase {
    const char* name;
    glm::ivec2 size;
    engine::SafeInsets insets;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class PlayAreaTest : public GameFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    /// A wall's face toward the middle, along `axis`, on the side `sign` (-1 left or down).
    static float InnerFace(const engine::SceneObject& wall, int axis, float sign) {
        return wall.transform().position()[axis] - sign * 0.5f * wall.transform().localScale()[axis];
    }
};

TEST_P(PlayAreaTest, WallsHoldTheBuildingAreaTheHudStaysAboveTheCeilingAndABubbleFitsAThumb) {
    auto& graphics = engine.Service<engine::Graphics>();
    graphics.SetOffscreenSize(GetParam().size);
    graphics.SetSafeInsets(GetParam().insets);
    StartLevel(0);
    graphics.SetDrawingEnabled(true);  // the UI is laid out as it is drawn
    engine.Frame(1.0f / 60.0f);
    graphics.SetDrawingEnabled(false);

    const engine::Camera& camera = *engine::Camera::main();
    const Walls& walls = *engine.FindObjectsOfType<Walls>().at(0);
    const glm::vec3 middle = camera.transform().position();
    const float left = InnerFace(*walls.left, 0, -1.0f) - middle.x;
    const float right = InnerFace(*walls.right, 0, 1.0f) - middle.x;
    const float floor = InnerFace(*walls.bottom, 1, -1.0f) - middle.y;
    const float ceiling = InnerFace(*walls.top, 1, 1.0f) - middle.y;
    // The camera stands on the phase being played, so the area is in the phase's frame.
    EXPECT_LE(left, PhaseAsset::AREA_LEFT);
    EXPECT_GE(right, PhaseAsset::AREA_RIGHT);
    EXPECT_GE(ceiling, PhaseAsset::AREA_TOP) << "a phase may build up to where the ceiling stands";
    EXPECT_LE(floor, PhaseAsset::AREA_BOTTOM);

    // Every piece of the HUD above the ceiling and inside the column, on screen.
    const engine::PlayColumn::Rect column = graphics.playColumn();

    // A bubble big enough for a thumb: at most 12.86 across the column (42 pixels or more on a
    // 540-pixel phone), so no row of the board holds more than 13.
    const auto bubbles = engine.FindObjectsOfType<Bubble>();
    ASSERT_FALSE(bubbles.empty());
    const auto* collider = bubbles.front()->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(collider, nullptr);
    const glm::vec3 centre = bubbles.front()->transform().position();
    const float diameter = camera.WorldToScreenPoint(centre + glm::vec3(collider->radius(), 0.0f, 0.0f)).x -
                           camera.WorldToScreenPoint(centre - glm::vec3(collider->radius(), 0.0f, 0.0f)).x;
    EXPECT_LE(column.size.x / diameter, 18.0f / 1.4f)
        << diameter << " pixels across a " << column.size.x << "-pixel column";
    const float ceilingOnScreen = camera.WorldToScreenPoint(middle + glm::vec3(0.0f, ceiling, 0.0f)).y;
    for (const char* piece : {"SettingsButton", "LevelLabel", "ProgressBar", "GemLabel"}) {
        SCOPED_TRACE(piece);
        const auto& rect = *engine.Find(piece)->GetComponent<engine::RectTransform>();
        const glm::vec2 a(rect.localToScreen() * glm::vec4(rect.rect().min, 0.0f, 1.0f));
        const glm::vec2 b(rect.localToScreen() * glm::vec4(rect.rect().max, 0.0f, 1.0f));
        EXPECT_GT(glm::min(a, b).y, ceilingOnScreen);
        EXPECT_GE(glm::min(a, b).x, column.min.x);
        EXPECT_LE(glm::max(a, b).x, column.max().x);
        EXPECT_LE(glm::max(a, b).y, column.max().y) << "under a notch";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayAreaTest,
    ::testing::Values(
        ScreenCase{"Phone540x960", {540, 960}, {}}, ScreenCase{"TallPhone1080x2520", {1080, 2520}, {}},
        ScreenCase{"TallerThan9x21", {360, 1000}, {}},
        ScreenCase{"NotchedPhone1170x2532", {1170, 2532}, {.left = 0, .right = 0, .top = 141, .bottom = 102}},
        ScreenCase{"Tablet1536x2048", {1536, 2048}, {}}, ScreenCase{"Square800x800", {800, 800}, {}},
        ScreenCase{"Laptop1366x768", {1366, 768}, {}}, ScreenCase{"Landscape960x540", {960, 540}, {}},
        ScreenCase{"LandscapeNotch2532x1170", {2532, 1170}, {.left = 141, .right = 141, .top = 0, .bottom = 63}},
        ScreenCase{"Tiny90x160", {90, 160}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

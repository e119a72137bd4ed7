// The HUD's labels on the real level scene at the headless window's size: a long level number or
// gem total shrinks to stay clear of the gear, the gem and the pill's rounded end, while a short
// one is drawn at its full size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "data/GameData.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"

namespace {

using namespace testing_support;

struct Box {
    glm::vec2 min, max;
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
}

/// A rectangle in an element's units as it lands on screen.
Box OnScreen(const engine::SceneObject& object, const engine::UiRect& local) {
    const glm::mat4 toScreen = object.GetComponent<engine::RectTransform>()->localToScreen();
    const glm::vec2 a(toScreen * glm::vec4(local.min, 0.0f, 1.0f)), b(toScreen * glm::vec4(local.max, 0.0f, 1.0f));
    return {glm::min(a, b), glm::max(a, b)};
}
Box OnScreen(const engine::SceneObject& object) {
    return OnScreen(object, object.GetComponent<engine::RectTransform>()->rect());
}

class HudTextFitTest : public GameFixture {
protected:
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }

    engine::SceneObject& Named(const std::string& place, const std::string& name) {
        engine::SceneObject* root = engine.Find(place);
        EXPECT_NE(root, nullptr) << place;
        for (auto* rect : root->GetComponentsInChildren<engine::RectTransform>())
            if (rect->gameObject().name == name) return rect->gameObject();
        ADD_FAILURE() << "no " << name << " under " << place;
        return *root;
    }
    engine::Text& Label(const std::string& place) {
        return *engine.Find(place)->GetComponentInChildren<engine::Text>();
    }

    /// The level `level` with `gems` in the store, drawn until its labels are steady (until then
    /// they are drawn from a nearby cached size).
    void Show(int32_t level, int32_t gems) {
        GameData::SetTotalPlayerCurrency(gems);
        StartLevel(level - 1);
        graphics().SetDrawingEnabled(true);
        for (int i = 0; i < 12; ++i) engine.Frame(DT);
        graphics().SetDrawingEnabled(false);
    }

    /// True when every corner of `box` is inside the pill: a rectangle with half-circle ends.
    static bool InsidePill(const Box& box, const Box& pill) {
        const float radius = 0.5f * (pill.max.y - pill.min.y), midY = 0.5f * (pill.min.y + pill.max.y);
        for (glm::vec2 corner : {box.min, box.max, glm::vec2(box.min.x, box.max.y), glm::vec2(box.max.x, box.min.y)}) {
            const float x = std::clamp(corner.x, pill.min.x + radius, pill.max.x - radius);
            if (glm::length(corner - glm::vec2(x, midY)) > radius + 0.5f) return false;
        }
        return true;
    }

    /// The on-screen height `text` takes at its full size, unshrunk.
    float FullHeight(const engine::Text& text, float pixelsPerUnit) {
        const int pixels = static_cast<int>(std::lround(text.fontSize * pixelsPerUnit));
        return float(graphics().fonts().Measure(text.text, pixels, text.fontStyle).second);
    }
};

struct ShapeCase {
    const char* name;
    glm::ivec2 size;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class HudTextFitOnShapesTest : public HudTextFitTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(HudTextFitOnShapesTest, LongNumbersShrinkClearOfTheGearTheGemAndThePillsEnd) {
    graphics().SetOffscreenSize(GetParam().size);
    const engine::PlayColumn::Rect column = graphics().playColumn();
    const struct {
        int32_t level, gems;
        bool fullSize;  // short enough to be drawn unshrunk
    } cases[] = {
        {1, 0, true}, {1000, 999999, false}, {10000, 2147483647, false}, {1000000, 0, false}, {1, 2147483647, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.gems) + " gems");
        Show(c.level, c.gems);
        engine::Text& level = Label("LevelLabel");
        engine::Text& gems = Label("GemLabel");
        ASSERT_EQ(level.text, "Level " + std::to_string(c.level));
        ASSERT_EQ(gems.text, std::to_string(c.gems));

        const float pixelsPerUnit = column.size.x / 1080.0f;
        const Box levelBox = OnScreen(level.gameObject(), level.drawnRect());
        const Box gemsBox = OnScreen(gems.gameObject(), gems.drawnRect());
        const Box gear = OnScreen(Named("SettingsButton", "Gear"));
        const Box pill = OnScreen(Named("GemLabel", "Pill"));
        const Box gem = OnScreen(Named("GemLabel", "Gem"));
        ASSERT_GT(levelBox.max.x - levelBox.min.x, 10.0f);
        ASSERT_GT(gemsBox.max.x - gemsBox.min.x, 5.0f);

        EXPECT_FALSE(levelBox.Overlaps(gear)) << levelBox << " over the gear " << gear;
        EXPECT_FALSE(levelBox.Overlaps(pill)) << levelBox << " over the gem pill " << pill;
        EXPECT_FALSE(gemsBox.Overlaps(gem)) << gemsBox << " over the gem " << gem;
        EXPECT_TRUE(InsidePill(gemsBox, pill)) << gemsBox << " past the pill's edge " << pill;
        EXPECT_GE(levelBox.min.x, column.min.x);
        EXPECT_LE(gemsBox.max.x, column.max().x);

        // Short texts keep their size; the level label shrinks only for long numbers.
        const float levelHeight = levelBox.max.y - levelBox.min.y, gemsHeight = gemsBox.max.y - gemsBox.min.y;
        if (c.level == 1) {
            EXPECT_FLOAT_EQ(levelHeight, FullHeight(level, pixelsPerUnit));
        }
        if (c.fullSize) {
            EXPECT_FLOAT_EQ(gemsHeight, FullHeight(gems, pixelsPerUnit));
        }
        if (c.level >= 10000) {
            EXPECT_LT(levelHeight, FullHeight(level, pixelsPerUnit));
        }
        if (!c.fullSize && c.gems > 0) {
            EXPECT_LT(gemsHeight, FullHeight(gems, pixelsPerUnit));
        }
    }
    // The longest of both, to be looked at.
    Show(1000000, 2147483647);
    for (int i = 0; i < 90; ++i) engine.Frame(DT);  // past the level's fade-in
    KeepPicture(engine, DT, std::string("hud-longest-texts-") + GetParam().name);
}

// 9:16 as the window opens, a tall phone, a tablet and a laptop (every shape wider than 9:16 plays
// the same 9:16 column, so a square would add nothing a tablet does not).
INSTANTIATE_TEST_SUITE_P(Shapes, HudTextFitOnShapesTest,
                         ::testing::Values(ShapeCase{"9x16", {540, 960}}, ShapeCase{"9x21", {360, 840}},
                                           ShapeCase{"3x4", {600, 800}}, ShapeCase{"16x9", {960, 540}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

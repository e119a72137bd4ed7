// The editor on a display smaller than the window it asks for: the window then opens smaller with
// the same shape, and the editor's canvas scales with it, so every button of every view lies on
// the screen and in the same place, only smaller.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "designer/EditorFixture.h"
#include "designer/EditorLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::KeyCode;
using testing_support::EditorFixture;

constexpr glm::vec2 SMALL{1024.0f, 640.0f};

class EditorLayoutTest : public EditorFixture {
protected:
    /// Every button and swatch shown, by name, with the screen rectangle it covers.
    void Collect(engine::Transform& at, std::vector<std::pair<std::string, engine::UiRect>>& out) {
        const std::string& name = at.gameObject().name;
        if (name.rfind("Button ", 0) == 0 || name.rfind("Swatch ", 0) == 0) {
            if (const auto* rect = at.gameObject().GetComponent<engine::RectTransform>()) {
                const glm::vec2 a(rect->localToScreen() * glm::vec4(rect->rect().min, 0.0f, 1.0f));
                const glm::vec2 b(rect->localToScreen() * glm::vec4(rect->rect().max, 0.0f, 1.0f));
                out.push_back({name, {glm::min(a, b), glm::max(a, b)}});
            }
        }
        for (int i = 0; i < at.childCount(); ++i) Collect(*at.GetChild(i), out);
    }

    /// Lays the editor out at `size` and checks every button lies inside it; returns how many.
    size_t ButtonsInside(glm::vec2 size, const char* view) {
        SCOPED_TRACE(view);
        engine.Service<engine::Graphics>().SetOffscreenSize(glm::ivec2(size));
        Step(2);
        engine::SceneObject* screen = engine.Find("Screen");
        if (!screen) {
            ADD_FAILURE() << "no panels shown";
            return 0;
        }
        std::vector<std::pair<std::string, engine::UiRect>> buttons;
        Collect(screen->transform(), buttons);
        for (const auto& [name, rect] : buttons) {
            EXPECT_GE(rect.min.x, -0.5f) << name;
            EXPECT_GE(rect.min.y, -0.5f) << name;
            EXPECT_LE(rect.max.x, size.x + 0.5f) << name;
            EXPECT_LE(rect.max.y, size.y + 0.5f) << name;
            EXPECT_GT(rect.size().x, 8.0f) << name << " still big enough to press";
        }
        return buttons.size();
    }
};

TEST_F(EditorLayoutTest, EveryViewsButtonsLieOnASmallerScreen) {
    ClickElement("Button heart");
    ASSERT_NE(Session().CurrentFormation(), nullptr) << Session().status;
    // The lists, the palette, the tools, undo/redo/save/play.
    EXPECT_GT(ButtonsInside(SMALL, "formation view"), 30u);
    KeepPicture("editor-small-formation");

    Key(static_cast<KeyCode>('2'), true);
    const std::vector<std::string> phases = Session().ListNames();
    ASSERT_FALSE(phases.empty());
    ClickElement("Button " + phases.front());
    ASSERT_NE(Session().CurrentPhase(), nullptr) << Session().status;
    EXPECT_GT(ButtonsInside(SMALL, "phase view"), 30u) << "the list and the formations to add";
    KeepPicture("editor-small-phase");

    Key(static_cast<KeyCode>('3'), true);
    ClickElement("Button LEVEL 3");
    ASSERT_EQ(Session().level, size_t{2});
    ClickElement("Button Difficulty figures");
    EXPECT_GT(ButtonsInside(SMALL, "level view"), 20u) << "the list, the shots, the phases to add";
    KeepPicture("editor-small-level");
}

TEST_F(EditorLayoutTest, TheSmallerScreenShowsTheSameLayoutScaled) {
    ClickElement("Button heart");
    const glm::vec2 full(EditorLayout::WINDOW_WIDTH, EditorLayout::WINDOW_HEIGHT);
    const char* names[] = {"Button Formations", "Button Play", "Button Paint (B)", "Button Delete", "Swatch Red"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        engine.Service<engine::Graphics>().SetOffscreenSize(glm::ivec2(full));
        Step(2);
        const std::optional<glm::vec2> big = Screen().ScreenOfElement(name);
        engine.Service<engine::Graphics>().SetOffscreenSize(glm::ivec2(SMALL));
        Step(2);
        const std::optional<glm::vec2> small = Screen().ScreenOfElement(name);
        ASSERT_TRUE(big && small);
        EXPECT_NEAR(small->x, big->x * SMALL.x / full.x, 1.0f);
        EXPECT_NEAR(small->y, big->y * SMALL.y / full.y, 1.0f);
    }
}

}  // namespace

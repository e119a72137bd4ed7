#include <gtest/gtest.h>

#include "designer/EditorFixture.h"
#include "platform/input/InputSystem.h"

namespace {

using engine::KeyCode;
using testing_support::EditorFixture;

// The editor's views as a designer sees them, kept in build/tests/pictures/ to be looked at; each
// also checks the view shows what it was asked to.
class EditorPicturesTest : public EditorFixture {};

TEST_F(EditorPicturesTest, TheFormationViewWithASelectionAndTheHelp) {
    ClickElement("Button heart");
    ASSERT_NE(Session().CurrentFormation(), nullptr) << Session().status;
    Key(static_cast<KeyCode>('m'));
    // A box round the lower half picks its bubbles.
    Drag({Cell(-4, -1), Cell(0, -3), Cell(4, -5)});
    EXPECT_FALSE(Session().CurrentFormation()->draft.selection.empty()) << Session().status;
    KeepPicture("editor-formation");
    Key(KeyCode::F1);
    EXPECT_TRUE(Session().helpOpen);
    EXPECT_TRUE(Screen().ScreenOfElement("Help"));
    KeepPicture("editor-help");
    Key(KeyCode::Escape);
    EXPECT_FALSE(Session().helpOpen);
}

TEST_F(EditorPicturesTest, ThePhaseViewWithItsFrameAndAChosenFormation) {
    Key(static_cast<KeyCode>('2'), true);
    ASSERT_EQ(Session().mode, EditorMode::Phases);
    EXPECT_FALSE(Screen().ScreenOfElement("Button twin_rings")) << "late in the list: below its first screen";
    // The wheel over the list scrolls it.
    auto& input = engine.Service<engine::InputSystem>();
    input.Move({100.0f, 400.0f});
    input.Scroll(-4.0f);
    Step(2);
    ClickElement("Button twin_rings");
    ASSERT_NE(Session().CurrentPhase(), nullptr) << Session().status;
    const glm::vec2 first(Session().CurrentPhase()->draft.placements.front().Position());
    Click(Screen().ScreenOf(first));
    EXPECT_EQ(Session().placement, size_t{0}) << "a click on a formation chooses it";
    KeepPicture("editor-phase");
}

TEST_F(EditorPicturesTest, TheLevelViewWithItsPhasesStacked) {
    Key(static_cast<KeyCode>('3'), true);
    ClickElement("Button LEVEL 3");
    ASSERT_EQ(Session().level, size_t{2});
    EXPECT_TRUE(Screen().ScreenOfElement("Button +1"));
    KeepPicture("editor-level");
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "data/AssetLoader.h"
#include "designer/EditorFixture.h"
#include "editing/FormationDraft.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleShooter.h"

namespace {

using engine::KeyCode;
using testing_support::EditorFixture;

// The ring a lattice formation hangs on a source of radius 1.2: the cells two steps out.
const std::vector<LatticeCell> RING = {{2, 0}, {1, 1}, {0, 2}, {-1, 2}, {-2, 2}, {-2, 1}};

class EditorTest : public EditorFixture {
protected:
    /// The open formation's bubbles as (q, r, colour), sorted.
    using Painted = std::vector<std::tuple<int, int, int>>;
    Painted Bubbles() {
        Painted cells;
        if (auto* doc = Session().CurrentFormation())
            for (const auto& bubble : doc->draft.bubbles) {
                const LatticeCell cell = bubble.cell.value_or(LatticeCell{99, 99});
                cells.push_back({cell.q, cell.r, bubble.colour});
            }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    std::vector<glm::vec2> Points(const std::vector<LatticeCell>& cells) {
        std::vector<glm::vec2> points;
        for (const LatticeCell& cell : cells) points.push_back(Cell(cell.q, cell.r));
        return points;
    }
    /// The painted ring, erased at its end by a right click, as scripted input makes it.
    void PaintRing() {
        NewFormation("test_ring");
        ASSERT_EQ(Session().formation, "test_ring");
        Drag(Points(RING));
    }
};

TEST_F(EditorTest, PaintDragEraseUndoRedoThenSaveAndReloadTheSameFile) {
    PaintRing();
    Painted ring;
    for (const LatticeCell& cell : RING) ring.push_back({cell.q, cell.r, 0});
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ(Bubbles(), ring) << "a drag paints every cell it passes, in the first colour";
    EXPECT_TRUE(Session().CurrentFormation()->Unsaved());

    RightClick(Cell(-2, 1));
    EXPECT_EQ(Bubbles().size(), RING.size() - 1) << "a right click erases";
    Key(KeyCode::Z, true);
    EXPECT_EQ(Bubbles(), ring) << "Ctrl+Z undoes the erase";
    Key(KeyCode::Z, true);
    EXPECT_TRUE(Bubbles().empty()) << "the whole drag is one step";
    Key(KeyCode::Y, true);
    EXPECT_EQ(Bubbles(), ring) << "Ctrl+Y redoes it";
    Key(KeyCode::Z, true, true);
    EXPECT_EQ(Bubbles().size(), RING.size() - 1) << "so does Ctrl+Shift+Z";
    Click(Cell(-2, 1));
    EXPECT_EQ(Bubbles(), ring) << "a click paints one bubble";

    EXPECT_EQ(ReadAsset("formations/test_ring.json"), "") << "nothing is written before a save";
    Key(KeyCode::S, true);
    const std::string saved = ReadAsset("formations/test_ring.json");
    ASSERT_FALSE(saved.empty()) << Session().status;
    EXPECT_FALSE(Session().CurrentFormation()->Unsaved());
    EXPECT_EQ(saved, Session().CurrentFormation()->draft.ToJson()) << "the file holds the draft's text";

    // A fresh editor on the folder reads the same bubbles, and writes the same bytes back.
    EditorSession again(assets);
    auto* reloaded = again.Formation("test_ring");
    ASSERT_NE(reloaded, nullptr) << again.status;
    EXPECT_EQ(reloaded->draft.ToJson(), saved);
    Painted read;
    for (const auto& bubble : reloaded->draft.bubbles)
        read.push_back(
            {bubble.cell.value_or(LatticeCell{99, 99}).q, bubble.cell.value_or(LatticeCell{99, 99}).r, bubble.colour});
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, ring);

    // The game's own check passes the folder with the new formation in it.
    const std::string command = std::string(BUBBLES_PROGRAM) + " --validate-assets " + assets + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("all assets are valid"), std::string::npos) << output;
}

TEST_F(EditorTest, ASaveTheLoaderRefusesWritesNothingAndMarksTheBubble) {
    NewFormation("loose");
    // Three cells out, with nothing between it and the source: it hangs on nothing.
    Click(Cell(3, 0));
    Key(KeyCode::S, true);
    EXPECT_EQ(ReadAsset("formations/loose.json"), "");
    EXPECT_TRUE(Session().statusIsProblem);
    ASSERT_FALSE(Session().CurrentFormation()->problems.empty());
    const auto element = FormationDraft::ElementAt(Session().CurrentFormation()->problems.front().pointer);
    EXPECT_EQ(element.kind, FormationDraft::Element::Kind::Bubble) << "the problem points at the bubble";
    EXPECT_TRUE(Session().CurrentFormation()->Unsaved());
}

TEST_F(EditorTest, PlaysTheFormationAtOnceAndComesBackToTheSameState) {
    PaintRing();
    Click(Cell(2, -1));  // one more step after the stroke
    const std::string text = Session().CurrentFormation()->draft.ToJson();
    Key(KeyCode::F5);
    ASSERT_EQ(engine.activeScene().name, "Level") << Session().status;
    auto* shooter = engine.FindObjectOfType<BubbleShooter>();
    ASSERT_NE(shooter, nullptr);
    const uint32_t shots = shooter->Magazine()->Count();

    // A drag above the shooter and a release fire, as a player's finger does.
    for (int i = 0; i < 60; ++i) Step();
    auto& input = engine.Service<engine::InputSystem>();
    const engine::Camera* camera = engine::Camera::main();
    auto screen = [&](glm::vec2 world) { return glm::vec2(camera->WorldToScreenPoint({world, 0.0f})); };
    input.Press(screen({0.5f, -3.0f}));
    Step();
    input.Move(screen({0.4f, -2.0f}));
    Step();
    input.Release(screen({0.4f, -2.0f}));
    Step(3);
    EXPECT_EQ(shooter->Magazine()->Count(), shots - 1) << "a shot was fired";

    input.PressKey(KeyCode::Escape);
    Step();
    input.ReleaseKey(KeyCode::Escape);
    Step(2);
    ASSERT_EQ(engine.activeScene().name, "Editor");
    EXPECT_EQ(Session().formation, "test_ring");
    EXPECT_EQ(Session().CurrentFormation()->draft.ToJson(), text);
    Key(KeyCode::Z, true);
    EXPECT_EQ(Bubbles().size(), RING.size()) << "the undo history came back too";
}

}  // namespace

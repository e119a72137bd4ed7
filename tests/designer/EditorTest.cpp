#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "data/AssetLoader.h"
#include "data/BubbleColorNames.h"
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

// Under each swatch the files' word for the colour and the name the bubble set draws it by, read
// from the folder's own BubbleSet.json.
TEST_F(EditorTest, ThePaletteNamesEachColourAsTheBubbleSetDoes) {
    NewFormation("test_names");
    std::ifstream file(std::filesystem::path(assets) / "bubbles" / "BubbleSet.json");
    const nlohmann::json set = nlohmann::json::parse(file);
    ASSERT_GE(set["bubbles"].size(), BUBBLE_COLOR_NAMES.size());
    for (size_t i = 0; i < BUBBLE_COLOR_NAMES.size(); ++i) {
        const std::string label = "Palette " + std::to_string(i + 1) + " " + std::string(BUBBLE_COLOR_NAMES[i]) +
                                  " drawn " + set["bubbles"][i]["name"].get<std::string>();
        EXPECT_TRUE(Screen().ScreenOfElement(label)) << label;
    }
    KeepPicture("editor-palette");
}

// Each tool by its key and a click on the painted ring; every change is one undo step that gives
// the text back exactly.
TEST_F(EditorTest, EachToolChangesTheFormationAndUndoesInOneStep) {
    struct Case {
        const char* name;
        char key;  // the tool before the gesture, or the action after it (the mirror)
        bool after;
        std::function<void()> gesture;
        std::function<bool(const FormationDraft&)> changed;
    };
    const std::vector<Case> cases = {
        {"fill the empty cells round the ring", 'f', false, [this] { Click(Cell(4, -1)); },
         [](const FormationDraft& d) { return d.bubbles.size() > 30; }},
        {"recolour the ring", 'c', false,
         [this] {
             Key(static_cast<KeyCode>('2'));
             Click(Cell(2, 0));
         },
         [](const FormationDraft& d) {
             return std::all_of(d.bubbles.begin(), d.bubbles.end(), [](const auto& b) { return b.colour == 1; });
         }},
        {"a right-button drag erases three bubbles", 'b', false,
         [this] {
             Drag({Cell(2, 0), Cell(1, 1), Cell(0, 2)}, true);
         },
         [](const FormationDraft& d) { return d.bubbles.size() == RING.size() - 3; }},
        {"the eraser tool's drag erases three bubbles", 'e', false,
         [this] {
             Drag({Cell(-1, 2), Cell(-2, 2), Cell(-2, 1)});
         },
         [](const FormationDraft& d) { return d.bubbles.size() == RING.size() - 3; }},
        {"a second source bubble", 'o', false, [this] { Click(Cell(4, -2)); },
         [](const FormationDraft& d) { return d.sources.size() == 2; }},
        {"the star moved", 't', false, [this] { Click(Cell(0, 1)); },
         [](const FormationDraft& d) { return d.star.Offset() != glm::dvec2(0.0); }},
        {"two of a row mirrored: their colours change places", 'h', true,
         [this] {
             Key(static_cast<KeyCode>('2'));
             Click(Cell(-2, 2));
             Key(static_cast<KeyCode>('m'));
             Drag({Cell(-2, 2) + glm::vec2(-25, 20), Cell(-1, 2) + glm::vec2(25, -20)});
         },
         [](const FormationDraft& d) {
             const auto at = d.BubbleAt({-1, 2});
             return d.selection.size() == 2 && at && d.bubbles[*at].colour == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session().Close(AssetKind::Formation, "test_ring");
        Session().formation.clear();
        PaintRing();
        auto* doc = Session().CurrentFormation();
        ASSERT_NE(doc, nullptr);
        const std::string before = doc->draft.ToJson();
        ASSERT_EQ(doc->draft.bubbles.size(), RING.size()) << Session().status;
        if (!c.after) Key(static_cast<KeyCode>(c.key));
        c.gesture();
        const uint64_t steps = doc->history.ChangeCount();
        if (c.after) Key(static_cast<KeyCode>(c.key));
        EXPECT_TRUE(c.changed(doc->draft)) << Session().status;
        if (c.after) {
            EXPECT_EQ(doc->history.ChangeCount(), steps + 1) << Session().status;
            Key(KeyCode::Z, true);
            EXPECT_EQ(doc->history.ChangeCount(), steps + 2);
            Key(static_cast<KeyCode>('b'));
            continue;
        }
        EXPECT_NE(doc->draft.ToJson(), before);
        Key(KeyCode::Z, true);
        EXPECT_EQ(doc->draft.ToJson(), before) << "one undo step takes it back";
        Key(static_cast<KeyCode>('b'));
    }
}

// After a crash the last action is not lost: the autosave written after it is offered when the
// file is opened again, and counts as unsaved.
TEST_F(EditorTest, AnUnsavedChangeComesBackFromItsAutosave) {
    ClickElement("Button ring");
    auto* doc = Session().CurrentFormation();
    ASSERT_NE(doc, nullptr) << Session().status;
    const std::string file = ReadAsset("formations/ring.json");
    Click(Cell(0, 5));
    const std::string changed = doc->draft.ToJson();
    ASSERT_NE(changed, file) << Session().status;

    EditorSession afterCrash(assets);
    auto* recovered = afterCrash.Formation("ring");
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->draft.ToJson(), changed);
    EXPECT_TRUE(recovered->Unsaved());
    EXPECT_EQ(ReadAsset("formations/ring.json"), file) << "the file itself is untouched";
}

// In a phase, a formation is dragged to a new place in one undo step.
TEST_F(EditorTest, APhaseFormationIsDraggedToItsNewPlace) {
    Key(static_cast<KeyCode>('2'), true);
    ClickElement("Button blocks");
    auto* doc = Session().CurrentPhase();
    ASSERT_NE(doc, nullptr) << Session().status;
    const glm::vec2 from(doc->draft.placements[0].Position());
    Drag({Screen().ScreenOf(from), Screen().ScreenOf(from + glm::vec2(0.5f, -0.25f)),
          Screen().ScreenOf(from + glm::vec2(1.0f, -0.5f))});
    const glm::vec2 to(doc->draft.placements[0].Position());
    EXPECT_NEAR(to.x, from.x + 1.0f, 0.05f);
    EXPECT_NEAR(to.y, from.y - 0.5f, 0.05f);
    Key(KeyCode::Z, true);
    EXPECT_EQ(glm::vec2(doc->draft.placements[0].Position()), from);
}

// With seventy files more than a page holds, every one can still be picked: the Later button
// pages the "Add a formation" and "Add a phase" pickers on to the last entry, the wheel back.
TEST_F(EditorTest, ThePickersReachEveryEntryOfALongFolder) {
    struct Case {
        const char* name;
        const char* folder;
        const char* copied;  // a file of the folder, copied seventy times
        char view;
        const char* item;
        std::function<size_t()> count;  // what a pick adds to
    };
    const std::vector<Case> cases = {
        {"a formation into a phase", "formations", "ring", '2', "Button blocks",
         [this] { return Session().CurrentPhase()->draft.placements.size(); }},
        {"a phase into a level", "phases", "blocks", '3', "Button LEVEL 1",
         [this] { return Session().Levels()->draft.Phases(0).size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = std::filesystem::path(assets) / c.folder;
        for (int i = 0; i < 72; ++i)
            std::filesystem::copy_file(folder / (std::string(c.copied) + ".json"),
                                       folder / ("zz_many_" + std::to_string(10 + i) + ".json"));
        Key(static_cast<KeyCode>(c.view), true);
        ClickElement(c.item);
        const size_t before = c.count();
        const std::string last = "Button + zz_many_81";
        for (int page = 0; page < 10 && !Screen().ScreenOfElement(last); ++page) ClickElement("Button Later");
        ASSERT_TRUE(Screen().ScreenOfElement(last)) << "the last entry is never shown";
        KeepPicture(std::string("editor-picker-") + c.folder);
        EXPECT_FALSE(Screen().ScreenOfElement("Button + " + std::string(c.copied))) << "one page at a time";
        ClickElement(last);
        EXPECT_EQ(c.count(), before + 1) << Session().status;
        auto& input = engine.Service<engine::InputSystem>();
        input.Move(*Screen().ScreenOfElement(last));
        Step();
        for (int notch = 0; notch < 60; ++notch) {
            input.Scroll(1.0f);
            Step();
        }
        std::string first;  // the picker's first entry: the names come in order
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json" && (first.empty() || entry.path().stem().string() < first))
                first = entry.path().stem().string();
        EXPECT_TRUE(Screen().ScreenOfElement("Button + " + first)) << "the wheel scrolls back to " << first;
    }
}

// Duplicate makes the file; Delete asks first, and Esc keeps the file.
TEST_F(EditorTest, DuplicateThenDeleteAfterTheQuestion) {
    ClickElement("Button ring");
    ClickElement("Button Duplicate");
    Type("_copy");  // the name starts as the original's
    Key(KeyCode::Return);
    EXPECT_EQ(ReadAsset("formations/ring_copy.json"), ReadAsset("formations/ring.json")) << Session().status;
    EXPECT_EQ(Session().formation, "ring_copy");

    ClickElement("Button Delete");
    EXPECT_NE(Screen().dialogPrompt().find("Delete ring_copy"), std::string::npos);
    Key(KeyCode::Escape);
    EXPECT_FALSE(ReadAsset("formations/ring_copy.json").empty()) << "Esc keeps it";
    ClickElement("Button Delete");
    Key(KeyCode::Return);
    EXPECT_EQ(ReadAsset("formations/ring_copy.json"), "") << Session().status;

    // One that a phase places is kept, saying who uses it.
    ClickElement("Button ring");
    ClickElement("Button Delete");
    Key(KeyCode::Return);
    EXPECT_FALSE(ReadAsset("formations/ring.json").empty());
    EXPECT_TRUE(Session().statusIsProblem);
    EXPECT_NE(Session().status.find("phases/"), std::string::npos) << Session().status;
}

// A level's shots set by its buttons, saved into the catalogue, and the level played at once.
TEST_F(EditorTest, ALevelsShotsAreSavedAndTheLevelPlays) {
    Key(static_cast<KeyCode>('3'), true);
    ClickElement("Button LEVEL 3");
    ClickElement("Button +1");
    ClickElement("Button +5");
    Key(KeyCode::Z, true);
    Key(KeyCode::S, true);
    const auto saved = nlohmann::json::parse(ReadAsset("levels/Levels.json"), nullptr, false);
    ASSERT_FALSE(saved.is_discarded()) << Session().status;
    EXPECT_EQ(saved["initialLevels"][2]["bubblesCount"], 27) << Session().status;
    EXPECT_EQ(saved["initialLevels"][2]["phasesPrefabs"][0], "halo");
    Key(KeyCode::F5);
    ASSERT_EQ(engine.activeScene().name, "Level") << Session().status;
    auto* shooter = engine.FindObjectOfType<BubbleShooter>();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->Magazine()->Count(), 27u) << "the level as saved: 27 shots";
    Key(KeyCode::F5);
    EXPECT_EQ(engine.activeScene().name, "Editor");
    EXPECT_EQ(Session().level, size_t{2});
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
    KeepPicture("editor-problem");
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
    KeepPicture("editor-play");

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

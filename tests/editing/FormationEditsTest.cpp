#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editing/EditHistory.h"
#include "editing/FormationDraft.h"
#include "editing/FormationEdits.h"

namespace {

constexpr int RED = 0, BLUE = 1, GREEN = 2, ORANGE = 3;

// A source of radius 1.0 at the origin covers the origin's cell and its six neighbours; the four
// bubbles hang on it from the upper right.
const char* const SMALL = R"({
  "bubbles": [
    { "q": -1, "r": 2, "color": "Red" },
    { "q": 0, "r": 2, "color": "Red" },
    { "q": 1, "r": 1, "color": "Blue" },
    { "q": 2, "r": 0, "color": "Blue" }
  ],
  "source": {
    "x": 0.0, "y": 0.0,
    "bubbles": [ { "x": 0.0, "y": 0.0, "radius": 1.0 } ],
    "star": { "x": 0.0, "y": 0.0, "size": 1.4 }
  }
}
)";

FormationDraft Small() {
    std::vector<AssetProblem> problems;
    FormationDraft draft = FormationDraft::FromJson(SMALL, "small", "small.json", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(draft.ToJson(), SMALL);
    return draft;
}

std::optional<int> ColourAt(const FormationDraft& draft, LatticeCell cell) {
    const auto index = draft.BubbleAt(cell);
    if (!index) return std::nullopt;
    return draft.bubbles[*index].colour;
}

struct Case {
    const char* name;
    std::function<void(FormationDraft&)> setup;  // applied straight to the draft before the command
    std::function<FormationEdits::Command(FormationDraft&)> command;
};

class FormationEditsUndo : public testing::TestWithParam<Case> {};

// Every command changes the draft, Undo gives back exactly the text (and selection) before it and
// Redo exactly the text after it.
TEST_P(FormationEditsUndo, UndoesToThePreviousTextAndRedoesToTheNext) {
    const Case& c = GetParam();
    FormationDraft draft = Small();
    if (c.setup) c.setup(draft);
    const std::string before = draft.ToJson();
    const std::vector<LatticeCell> selectionBefore = draft.selection;
    EditHistory history;
    const std::optional<std::string> refused = history.Do(c.command(draft));
    ASSERT_FALSE(refused) << *refused;
    const std::string after = draft.ToJson();
    const std::vector<LatticeCell> selectionAfter = draft.selection;
    EXPECT_TRUE(after != before || selectionAfter != selectionBefore);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(draft.ToJson(), before);
    EXPECT_EQ(draft.selection, selectionBefore);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(draft.ToJson(), after);
    EXPECT_EQ(draft.selection, selectionAfter);
    EXPECT_FALSE(history.Redo());
}

void SelectFar(FormationDraft& d) {
    d.bubbles.push_back({LatticeCell{3, 0}, {}, RED});
    d.selection = {{2, 0}, {3, 0}};
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, FormationEditsUndo,
    testing::Values(
        Case{"PaintNew", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::Paint(d, {2, -1}, RED);
             }},
        Case{"PaintOver", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::Paint(d, {0, 2}, BLUE);
             }},
        Case{"Erase", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::Erase(d, {1, 1});
             }},
        Case{"PaintStroke", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::PaintStroke(d, {{2, 1}, {3, 0}, {1, -1}}, BLUE);
             }},
        Case{"EraseStroke", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::EraseStroke(d, {{1, 1}, {4, 4}, {2, 0}});
             }},
        Case{"PlaceSource", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::PlaceSource(d, {3, -2});
             }},
        Case{"RemoveSource",
             [](FormationDraft& d) {
                 d.sources.push_back({2.0, -1.7321, 1.0});
             },
             [](FormationDraft& d) { return FormationEdits::RemoveSource(d, 0); }},
        Case{"MoveStar", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::MoveStar(d, {0.5, 0.25});
             }},
        Case{"FillGroup", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::Fill(d, {-1, 2}, GREEN);
             }},
        Case{"FillEmpty", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::Fill(d, {3, 2}, RED);
             }},
        Case{"Recolour", nullptr, [](FormationDraft& d) { return FormationEdits::Recolour(d, BLUE, GREEN); }},
        Case{"Select", nullptr,
             [](FormationDraft& d) {
                 return FormationEdits::Select(d, {{1, 1}, {2, 0}, {5, 5}});
             }},
        Case{"Mirror", SelectFar,
             [](FormationDraft& d) { return FormationEdits::MirrorSelection(d, FormationEdits::Axis::LeftRight); }},
        Case{"Rotate", SelectFar,
             [](FormationDraft& d) {
                 return FormationEdits::RotateSelection(d, 2, {3, 0});
             }}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::function<FormationEdits::Command(FormationDraft&)> command;
    const char* reason;
};

class FormationEditsRefuse : public testing::TestWithParam<Refusal> {};

// A command that would break a rule one formation can keep, or change nothing, leaves the draft
// as it was, records no step and says why.
TEST_P(FormationEditsRefuse, LeavesTheDraftAndTheHistoryAlone) {
    const Refusal& c = GetParam();
    FormationDraft draft = Small();
    EditHistory history;
    const std::optional<std::string> refused = history.Do(c.command(draft));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(c.reason), std::string::npos) << *refused;
    EXPECT_EQ(draft.ToJson(), SMALL);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.ChangeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FormationEditsRefuse,
    testing::Values(
        Refusal{"PaintUnderSource",
                [](FormationDraft& d) {
                    return FormationEdits::Paint(d, {1, 0}, RED);
                },
                "under a source bubble"},
        Refusal{"PaintSameColour",
                [](FormationDraft& d) {
                    return FormationEdits::Paint(d, {0, 2}, RED);
                },
                "already"},
        Refusal{"ColourOutOfOrder",
                [](FormationDraft& d) {
                    return FormationEdits::Paint(d, {2, -1}, ORANGE);
                },
                "may use Red, Blue, Green"},
        Refusal{"EraseEmpty",
                [](FormationDraft& d) {
                    return FormationEdits::Erase(d, {4, 4});
                },
                "no bubble"},
        Refusal{"StrokeAllUnderSource",
                [](FormationDraft& d) {
                    return FormationEdits::PaintStroke(d, {{0, 0}, {0, 1}}, RED);
                },
                "under a source bubble"},
        Refusal{"EraseStrokeOverNoBubble",
                [](FormationDraft& d) {
                    return FormationEdits::EraseStroke(d, {{4, 4}, {5, 4}});
                },
                "no bubble"},
        Refusal{"SourceOnABubble",
                [](FormationDraft& d) {
                    return FormationEdits::PlaceSource(d, {1, 2});
                },
                "would overlap the bubble"},
        Refusal{"RemoveLastSource", [](FormationDraft& d) { return FormationEdits::RemoveSource(d, 0); },
                "last source bubble"},
        Refusal{"FillUnderSource",
                [](FormationDraft& d) {
                    return FormationEdits::Fill(d, {0, 0}, RED);
                },
                "under a source bubble"},
        Refusal{"FillOutsideTheArea",
                [](FormationDraft& d) {
                    return FormationEdits::Fill(d, {9, 0}, RED);
                },
                "outside the building area"},
        Refusal{"RecolourNone", [](FormationDraft& d) { return FormationEdits::Recolour(d, GREEN, RED); },
                "no bubble to recolour"},
        Refusal{"MirrorNothing",
                [](FormationDraft& d) { return FormationEdits::MirrorSelection(d, FormationEdits::Axis::UpDown); },
                "nothing is selected"},
        Refusal{"MoveStarNowhere",
                [](FormationDraft& d) {
                    return FormationEdits::MoveStar(d, {0.0, 0.0});
                },
                "nothing to change"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Red and Blue side by side with a Blue above them: mirrored left to right about their middle, the
// pair swaps and the one above, on the middle, stays; turned back and forth about a cell.
TEST(FormationEdits, MirrorAndRotateMoveTheSelectionOnTheLattice) {
    FormationDraft draft = Small();
    draft.bubbles = {{LatticeCell{3, 0}, {}, RED}, {LatticeCell{4, 0}, {}, BLUE}, {LatticeCell{3, 1}, {}, BLUE}};
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::Select(draft, {{3, 0}, {4, 0}, {3, 1}})));
    ASSERT_FALSE(history.Do(FormationEdits::MirrorSelection(draft, FormationEdits::Axis::LeftRight)));
    EXPECT_EQ(ColourAt(draft, {4, 0}), RED);
    EXPECT_EQ(ColourAt(draft, {3, 0}), BLUE);
    EXPECT_EQ(ColourAt(draft, {3, 1}), BLUE);

    // Top and bottom about row 0 (the middle of rows 0 and 1 taken half a step lower): the Blue above
    // goes below, straight under its old place.
    ASSERT_FALSE(history.Do(FormationEdits::Select(draft, {{3, 0}, {3, 1}})));
    ASSERT_FALSE(history.Do(FormationEdits::MirrorSelection(draft, FormationEdits::Axis::UpDown)));
    EXPECT_FALSE(ColourAt(draft, {3, 1}));
    EXPECT_EQ(ColourAt(draft, {4, -1}), BLUE);
    EXPECT_DOUBLE_EQ(LatticeCell({4, -1}).Position().x, LatticeCell({3, 1}).Position().x);

    // A turn onto a bubble that is not selected is refused; the turn the other way lands.
    ASSERT_FALSE(history.Do(FormationEdits::Select(draft, {{4, 0}})));
    const std::optional<std::string> blocked = history.Do(FormationEdits::RotateSelection(draft, -1, {3, 0}));
    ASSERT_TRUE(blocked);
    EXPECT_NE(blocked->find("(4, -1) is in the way"), std::string::npos) << *blocked;
    ASSERT_FALSE(history.Do(FormationEdits::RotateSelection(draft, 1, {3, 0})));
    EXPECT_EQ(ColourAt(draft, {3, 1}), RED);
    EXPECT_EQ(draft.selection, (std::vector<LatticeCell>{{3, 1}}));
}

// A fill from an empty cell stops at the bubbles around it; one from a bubble takes its group only.
TEST(FormationEdits, FillTakesTheConnectedRegionOnly) {
    FormationDraft draft = Small();
    const LatticeCell hole{3, 2};
    for (const LatticeCell cell : hole.Neighbours()) draft.bubbles.push_back({cell, {}, BLUE});
    draft.bubbles.push_back({LatticeCell{-3, 4}, {}, RED});  // Red, but not touching the Red pair
    EditHistory history;
    const size_t before = draft.bubbles.size();
    ASSERT_FALSE(history.Do(FormationEdits::Fill(draft, hole, RED)));
    EXPECT_EQ(draft.bubbles.size(), before + 1);
    EXPECT_EQ(ColourAt(draft, hole), RED);

    ASSERT_FALSE(history.Do(FormationEdits::Fill(draft, {-1, 2}, GREEN)));
    EXPECT_EQ(ColourAt(draft, {-1, 2}), GREEN);
    EXPECT_EQ(ColourAt(draft, {0, 2}), GREEN);
    EXPECT_EQ(ColourAt(draft, {-3, 4}), RED);
    EXPECT_EQ(ColourAt(draft, hole), RED);
}

// A drag is one step: one Undo takes the whole stroke back.
TEST(FormationEdits, AStrokeIsOneUndoStep) {
    FormationDraft draft = Small();
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::PaintStroke(draft, {{2, 1}, {3, 0}, {3, 1}, {4, 0}}, RED)));
    EXPECT_EQ(draft.bubbles.size(), 8u);
    EXPECT_EQ(history.UndoName(), "Paint");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(draft.ToJson(), SMALL);
    EXPECT_FALSE(history.CanUndo());
}

// An eraser drag is one step too: the cells it crosses lose their bubbles, empty ones are passed
// over, and one Undo puts every bubble back.
TEST(FormationEdits, AnEraserStrokeIsOneUndoStep) {
    FormationDraft draft = Small();
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::EraseStroke(draft, {{-1, 2}, {3, 3}, {0, 2}, {1, 1}})));
    EXPECT_EQ(draft.bubbles.size(), 1u);
    EXPECT_EQ(ColourAt(draft, {2, 0}), BLUE);
    EXPECT_EQ(history.UndoName(), "Erase");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(draft.ToJson(), SMALL);
    EXPECT_FALSE(history.CanUndo());
}

// A new bubble is written among its row in the files' order (rows from the top, left to right).
TEST(FormationEdits, ANewBubbleJoinsItsRowInTheFile) {
    FormationDraft draft = Small();
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::Paint(draft, {-2, 2}, BLUE)));
    ASSERT_FALSE(history.Do(FormationEdits::Paint(draft, {3, -1}, BLUE)));
    ASSERT_EQ(draft.bubbles.size(), 6u);
    EXPECT_EQ(draft.bubbles[0].cell, (LatticeCell{-2, 2}));
    EXPECT_EQ(draft.bubbles[5].cell, (LatticeCell{3, -1}));
}

// The colours offered are those in use and the next one of the table, as the game's aid offers.
TEST(FormationEdits, ColoursComeInTableOrder) {
    FormationDraft draft = FormationDraft::Empty("new");
    EXPECT_EQ(draft.ColorsAvailable(), (std::vector<int>{RED}));
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::Paint(draft, {2, 0}, RED)));
    EXPECT_EQ(draft.ColorsAvailable(), (std::vector<int>{RED, BLUE}));
    ASSERT_FALSE(history.Do(FormationEdits::Paint(draft, {3, 0}, BLUE)));
    EXPECT_EQ(draft.ColorsAvailable(), (std::vector<int>{RED, BLUE, GREEN}));
}

// "Unsaved" follows the file, not the steps: a selection does not count, and undoing back to the
// saved state is saved again; a new step after undoing past the save loses it for good.
TEST(EditHistory, UnsavedFollowsTheFile) {
    FormationDraft draft = Small();
    EditHistory history;
    EXPECT_FALSE(history.Unsaved());
    ASSERT_FALSE(history.Do(FormationEdits::Paint(draft, {2, -1}, RED)));
    EXPECT_TRUE(history.Unsaved());
    history.MarkSaved();
    ASSERT_FALSE(history.Do(FormationEdits::Select(draft, {{2, -1}})));
    EXPECT_FALSE(history.Unsaved());
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(history.Unsaved());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(history.Unsaved());
    ASSERT_TRUE(history.Undo());
    ASSERT_FALSE(history.Do(FormationEdits::Erase(draft, {1, 1})));
    EXPECT_TRUE(history.Unsaved());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.ChangeCount(), 7u);
}

// Any run of commands, refused ones among them, undoes step by step through every text it passed
// and redoes back to the last.
TEST(FormationEdits, ARandomRunUndoesThroughEveryText) {
    std::mt19937 random(7);
    FormationDraft draft = Small();
    EditHistory history;
    std::vector<std::string> texts{draft.ToJson()};
    auto cell = [&] { return LatticeCell{int(random() % 9) - 4, int(random() % 9) - 4}; };
    for (int i = 0; i < 300; ++i) {
        const int colour = int(random() % 4);
        FormationEdits::Command command;
        switch (random() % 8) {
            case 0: command = FormationEdits::Paint(draft, cell(), colour); break;
            case 1: command = FormationEdits::Erase(draft, cell()); break;
            case 2: command = FormationEdits::PaintStroke(draft, {cell(), cell(), cell()}, colour); break;
            case 3: command = FormationEdits::Fill(draft, cell(), colour); break;
            case 4: command = FormationEdits::Recolour(draft, int(random() % 3), colour); break;
            case 5: command = FormationEdits::Select(draft, {cell(), cell(), cell(), cell()}); break;
            case 6: command = FormationEdits::RotateSelection(draft, int(random() % 5) - 2, cell()); break;
            default:
                command = FormationEdits::MirrorSelection(draft, random() % 2 ? FormationEdits::Axis::LeftRight
                                                                              : FormationEdits::Axis::UpDown);
        }
        const std::string before = draft.ToJson();
        if (history.Do(std::move(command))) {
            EXPECT_EQ(draft.ToJson(), before);
        } else {
            texts.push_back(draft.ToJson());
        }
    }
    ASSERT_GT(texts.size(), 100u);
    for (size_t i = texts.size() - 1; i > 0; --i) {
        ASSERT_TRUE(history.Undo());
        ASSERT_EQ(draft.ToJson(), texts[i - 1]) << "after undoing to step " << i - 1;
    }
    EXPECT_FALSE(history.Undo());
    while (history.Redo()) {
    }
    EXPECT_EQ(draft.ToJson(), texts.back());
}

}  // namespace

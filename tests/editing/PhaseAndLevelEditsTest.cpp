/*
 * Checks that commands on a phase draft and on a level catalogue draft change the written JSON as
 * expected, and that undo and redo land on exactly the same texts. Two literal documents are the
 * starting point, and each expected text is cut from one of them by a single replacement. A case
 * holds a function that builds its command, because the draft exists only once the test body runs;
 * the command then goes through a fresh history. Refused commands take the same path, after which
 * both drafts must still print their starting text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/EditHistory.h"
#include "editing/LevelCatalogueDraft.h"
#include "editing/LevelEdits.h"
#include "editing/PhaseDraft.h"
#include "editing/PhaseEdits.h"

namespace {

// Comparisons cover the whole text, so spacing, field order, number format and the final newline
// must be just what ToJson writes.
const char* const PHASE = R"({
  "formations": [
    { "formation": "ring", "x": 0.0, "y": 4.398 },
    { "formation": "seed", "x": -3.45, "y": -0.402 }
  ]
}
)";

// Edits index levels from 0 through initialLevels and then mainRotation: 0 is the first_steps
// level, 1 the one with bowl, wheel and halo. The forced entry takes no index.
const char* const LEVELS = R"({
  "forcedBubblesLevels": [
    { "levelToForce": 1, "bubblesOrder": ["Blue", "Red"] }
  ],
  "initialLevels": [
    { "bubblesCount": 10, "phasesPrefabs": ["first_steps"] }
  ],
  "mainRotation": [
    { "bubblesCount": 16, "phasesPrefabs": ["bowl", "wheel", "halo"], "starThresholds": { "twoStars": 3, "threeStars": 6 } }
  ]
}
)";

// The command must have been built for this same draft, since the history is given nothing else to
// change. A failed ASSERT leaves only this helper, not the calling test.
template <class Draft>
void ExpectUndoRedo(Draft& draft, std::unique_ptr<EditCommand> command, const std::string& expected) {
    const std::string before = draft.ToJson();
    EditHistory history;
    // Do returns the reason for a refusal, so an empty optional means the command was carried out.
    const std::optional<std::string> refused = history.Do(std::move(command));
    ASSERT_FALSE(refused) << *refused;
    EXPECT_EQ(draft.ToJson(), expected);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(draft.ToJson(), before);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(draft.ToJson(), expected);
}

// Replaces the first match only. If the text is missing, the EXPECT names it and replace then
// throws std::out_of_range, as npos lies past the end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

struct PhaseCase {
    const char* name;
    std::function<std::unique_ptr<EditCommand>(PhaseDraft&)> command;
    std::string expected;  // the file after the command
};

class PhaseEditsUndo : public testing::TestWithParam<PhaseCase> {};

// Each edit of a phase changes just its line, and undoes and redoes to the exact texts.
TEST_P(PhaseEditsUndo, ChangesItsLineAndUndoes) {
    std::vector<AssetProblem> problems;
    PhaseDraft draft = PhaseDraft::FromJson(PHASE, "halo", "halo.json", problems);
    ASSERT_TRUE(problems.empty());
    ExpectUndoRedo(draft, GetParam().command(draft), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, PhaseEditsUndo,
    testing::Values(PhaseCase{"Add",
                              [](PhaseDraft& d) {
                                  // Slightly inexact input: 3.4500001 and -0.4019999 must be
                                  // written as 3.45 and -0.402. The line that used to be last
                                  // gains a comma.
                                  return PhaseEdits::AddPlacement(d, "seed", {3.4500001, -0.4019999});
                              },
                              Replaced(PHASE, "-0.402 }\n",
                                       "-0.402 },\n    { \"formation\": \"seed\", \"x\": 3.45, \"y\": -0.402 }\n")},
                    PhaseCase{"Move",
                              [](PhaseDraft& d) {
                                  // The whole number must keep its decimal, written as 4.0 and not
                                  // 4, like the 0.0 in the fixture.
                                  return PhaseEdits::MovePlacement(d, 0, {0.5, 4.0});
                              },
                              Replaced(PHASE, "\"x\": 0.0, \"y\": 4.398", "\"x\": 0.5, \"y\": 4.0")},
                    PhaseCase{"Remove", [](PhaseDraft& d) { return PhaseEdits::RemovePlacement(d, 0); },
                              Replaced(PHASE, "    { \"formation\": \"ring\", \"x\": 0.0, \"y\": 4.398 },\n", "")}),
    [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* name;
    std::function<std::unique_ptr<EditCommand>(LevelCatalogueDraft&)> command;
    std::string expected;
};

class LevelEditsUndo : public testing::TestWithParam<LevelCase> {};

// Each edit of a level changes just its line, keeping its other fields, and undoes and redoes to the
// exact texts; level 2 is the first of the rotation.
TEST_P(LevelEditsUndo, ChangesItsLineAndUndoes) {
    std::vector<AssetProblem> problems;
    LevelCatalogueDraft draft = LevelCatalogueDraft::FromJson(LEVELS, "Levels.json", problems);
    ASSERT_TRUE(problems.empty());
    // Checks the plain round trip first, or a difference in reading or writing would look like a
    // fault of the edit.
    ASSERT_EQ(draft.ToJson(), LEVELS);
    ExpectUndoRedo(draft, GetParam().command(draft), GetParam().expected);
}

// MovePhase(d, 1, 2, 0) takes out the phase at position 2 and inserts it at 0, giving halo, bowl,
// wheel; a swap would give halo, wheel, bowl.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, LevelEditsUndo,
    testing::Values(LevelCase{"SetShots", [](LevelCatalogueDraft& d) { return LevelEdits::SetShots(d, 1, 18); },
                              Replaced(LEVELS, "\"bubblesCount\": 16", "\"bubblesCount\": 18")},
                    LevelCase{"SetPhases",
                              [](LevelCatalogueDraft& d) {
                                  return LevelEdits::SetPhases(d, 0, {"first_steps", "bowl"});
                              },
                              Replaced(LEVELS, "[\"first_steps\"]", "[\"first_steps\", \"bowl\"]")},
                    LevelCase{"MovePhase", [](LevelCatalogueDraft& d) { return LevelEdits::MovePhase(d, 1, 2, 0); },
                              Replaced(LEVELS, "[\"bowl\", \"wheel\", \"halo\"]", "[\"halo\", \"bowl\", \"wheel\"]")}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// Edits that cannot be made say why and leave no step.
TEST(PhaseAndLevelEdits, RefuseWhatCannotBeDone) {
    std::vector<AssetProblem> problems;
    PhaseDraft phase = PhaseDraft::FromJson(PHASE, "halo", "halo.json", problems);
    LevelCatalogueDraft levels = LevelCatalogueDraft::FromJson(LEVELS, "Levels.json", problems);
    ASSERT_TRUE(problems.empty());
    struct Refused {
        std::unique_ptr<EditCommand> command;
        const char* reason;
    };
    // Each index is the first one out of range: two placements make 2 invalid, two levels make
    // index 2 "level 3" in the message, and a level with one phase has no position 1. The second
    // move is refused because the ring already stands there.
    Refused cases[] = {
        {PhaseEdits::MovePlacement(phase, 2, {0.0, 0.0}), "no placement 2"},
        {PhaseEdits::MovePlacement(phase, 0, {0.0, 4.398}), "nothing to change"},
        {PhaseEdits::AddPlacement(phase, "", {0.0, 0.0}), "name the formation"},
        {LevelEdits::SetShots(levels, 2, 5), "no level 3"},
        {LevelEdits::SetShots(levels, 0, 0), "at least one shot"},
        {LevelEdits::SetPhases(levels, 0, {}), "at least one phase"},
        {LevelEdits::MovePhase(levels, 0, 0, 1), "has 1 phases"},
    };
    for (Refused& c : cases) {
        // A history of its own for each case, so CanUndo speaks for this command alone.
        EditHistory history;
        const std::optional<std::string> refused = history.Do(std::move(c.command));
        ASSERT_TRUE(refused) << c.reason;
        EXPECT_NE(refused->find(c.reason), std::string::npos) << *refused;
        EXPECT_FALSE(history.CanUndo());
    }
    // All cases share the two drafts, so one comparison at the end shows that no refusal left a
    // partial change.
    EXPECT_EQ(phase.ToJson(), PHASE);
    EXPECT_EQ(levels.ToJson(), LEVELS);
}

}  // namespace

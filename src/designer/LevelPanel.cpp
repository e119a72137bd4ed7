/*
 * Shows one level of the levels draft and turns its buttons into edits from LevelEdits, handed to
 * the host to run. The callbacks keep copies of the level index, shot count and phase list as they
 * were at Build, so they fit the draft only until it changes and the panel must then be built
 * anew. The document itself is looked up again at each press, as it may be gone by then.
 */
#include "designer/LevelPanel.h"

#include <algorithm>

#include "designer/DifficultyFigures.h"
#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "editing/LevelEdits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

// s.level must hold a value before the call. With no levels document, or an index past its end,
// nothing is built and `y` stays put.
void LevelPanel::Build(Engine& engine, Transform& p, float& y) {
    EditorSession& s = _session;
    EditorSession::LevelsDoc* doc = s.Levels();
    if (!doc || *s.level >= doc->draft.LevelCount()) return;
    const size_t level = *s.level;
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    const uint32_t shots = doc->draft.Shots(level);
    UiKit::Label(engine, p, "Shots: " + std::to_string(shots), {L::MARGIN, y}, {300.0f, 70.0f}, 36.0f);
    const std::pair<const char*, int> steps[] = {{"-5", -5}, {"-1", -1}, {"+1", 1}, {"+5", 5}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const int step = steps[i].second;
        UiKit::Button(engine, p, steps[i].first, {L::MARGIN + 320.0f + float(i) * 120.0f, y}, {110.0f, 70.0f},
                      [this, level, shots, step] {
                          // Counts in int so that a step below zero does not wrap, then keeps at
                          // least one shot: 3 with -5 gives -2, set as 1.
                          if (auto* levels = _session.Levels())
                              _host.Run(
                                  LevelEdits::SetShots(levels->draft, level, uint32_t(std::max(1, int(shots) + step))));
                      });
    }
    y += 90.0f;
    const std::vector<std::string> phases = doc->draft.Phases(level);
    UiKit::Label(engine, p, "Phases, played from the first:", {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 56.0f;
    for (size_t i = 0; i < phases.size(); ++i) {
        UiKit::Label(engine, p, std::to_string(i + 1) + ". " + phases[i], {L::MARGIN, y}, {inner - 380.0f, 58.0f},
                     32.0f);
        // The last flag is false on the first row, where i - 1 would wrap round.
        UiKit::Button(
            engine, p, "Up", {L::MARGIN + inner - 370.0f, y}, {120.0f, 54.0f},
            [this, level, i] {
                if (auto* levels = _session.Levels()) _host.Run(LevelEdits::MovePhase(levels->draft, level, i, i - 1));
            },
            false, i > 0);
        UiKit::Button(
            engine, p, "Down", {L::MARGIN + inner - 245.0f, y}, {120.0f, 54.0f},
            [this, level, i] {
                if (auto* levels = _session.Levels()) _host.Run(LevelEdits::MovePhase(levels->draft, level, i, i + 1));
            },
            false, i + 1 < phases.size());
        // A lone phase gets false as the last flag, since removing it would hand SetPhases an
        // empty list.
        UiKit::Button(
            engine, p, "Remove", {L::MARGIN + inner - 120.0f, y}, {120.0f, 54.0f},
            [this, level, phases, i] {
                // Erases by position, not by name, so a phase listed twice loses just the row
                // pressed.
                std::vector<std::string> rest = phases;
                rest.erase(rest.begin() + long(i));
                if (auto* levels = _session.Levels()) _host.Run(LevelEdits::SetPhases(levels->draft, level, rest));
            },
            false, phases.size() > 1);
        y += 62.0f;
    }
    y += L::GAP;
    UiKit::Label(engine, p, "Add a phase after them:", {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 56.0f;
    // The picked name joins the end of the copied list with no check for repeats.
    _picker.Build(engine, p, y, s.folder().Phases(), 16, [this, level, phases](const std::string& name) {
        std::vector<std::string> more = phases;
        more.push_back(name);
        if (auto* levels = _session.Levels()) _host.Run(LevelEdits::SetPhases(levels->draft, level, more));
    });
    // The playtest tool's figures of the level, read when asked for (they may be rewritten meanwhile).
    if (s.figuresShown != level) {
        // Stores the index, not a yes or no, so choosing another level makes the comparison differ
        // and brings the button back.
        UiKit::Button(engine, p, "Difficulty figures", {L::MARGIN, y}, {inner, 64.0f}, [this, level] {
            _session.figuresShown = level;
            _host.Changed();
        });
        y += 76.0f;
    } else {
        // Runs at every build while the figures show. The level goes in as a number from 1, with
        // the draft's shot count, saved or not.
        for (const std::string& line : DifficultyFigures::Describe(
                 s.folder().path(), level + 1,
                 DifficultyFigures::LevelNow{shots, s.folder().FileName(AssetKind::Levels, "Levels")})) {
            UiKit::Label(engine, p, line, {L::MARGIN, y}, {inner, 44.0f}, 28.0f, UiKit::DIM_TEXT);
            y += 46.0f;
        }
        y += L::GAP;
    }
}

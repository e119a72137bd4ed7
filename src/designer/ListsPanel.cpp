/*
 * Draws the left column from the session's state and sends what is pressed to the host: a tab sets
 * the mode, a row opens its item, the lower buttons ask a question. ListNames gives the names for
 * the mode, the scroll position cuts off the start, and the chosen item is put in front if the
 * names lack it. The scroll lives in the session and is brought into range at each build, before
 * the list is cut.
 */
#include "designer/ListsPanel.h"

#include <algorithm>

#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

void ListsPanel::Build(Engine& engine, Transform& screen) {
    EditorSession& s = _session;
    UiKit::Panel(engine, screen, {0.0f, 0.0f}, {L::LEFT_WIDTH, L::CANVAS_HEIGHT});
    const float inner = L::LEFT_WIDTH - 2 * L::MARGIN;
    // Three tabs share the width left by the two gaps between them.
    const float tab = (inner - 2 * L::GAP) / 3.0f;
    const std::pair<const char*, EditorMode> tabs[] = {
        {"Formations", EditorMode::Formations}, {"Phases", EditorMode::Phases}, {"Levels", EditorMode::Levels}};
    for (size_t i = 0; i < 3; ++i) {
        const EditorMode mode = tabs[i].second;
        UiKit::Button(
            engine, screen, tabs[i].first, {L::MARGIN + float(i) * (tab + L::GAP), L::MARGIN}, {tab, 80.0f},
            [this, mode] { _host.SetMode(mode); }, s.mode == mode);
    }
    const std::vector<std::string> names = s.ListNames();
    const size_t rows = size_t(L::LIST_ROWS);
    // Keeps the last page full, after Down has stepped too far or the list got shorter. Were
    // LIST_ROWS 10, a scroll of 20 in 25 names would become 15 and show rows 16-25.
    if (s.listScroll + rows > names.size()) s.listScroll = names.size() > rows ? names.size() - rows : 0;
    float y = 130.0f;
    // A level is chosen by index from 0 but listed by number, so index 0 is LEVEL 1. The spelling
    // must match that of ListNames, as the search below and the highlighted row both compare
    // strings.
    std::string current = s.mode == EditorMode::Formations ? s.formation
                          : s.mode == EditorMode::Phases   ? s.phase
                          : s.level                        ? "LEVEL " + std::to_string(*s.level + 1)
                                                           : std::string();
    // A new, never saved item is in no list yet: it shows at the top.
    std::vector<std::string> shown(names.begin() + long(std::min(s.listScroll, names.size())), names.end());
    if (!current.empty() && std::find(names.begin(), names.end(), current) == names.end())
        shown.insert(shown.begin(), current);
    // The levels the last save's problems are about, marked in the list.
    std::vector<std::string> troubled;
    // Warnings, problems in other files and pointers that belong to no level are passed over.
    if (s.mode == EditorMode::Levels)
        if (EditorSession::LevelsDoc* levels = s.Levels())
            for (const AssetProblem& problem : s.lastProblems)
                if (!problem.warning && problem.file == s.folder().FileName(AssetKind::Levels, "Levels"))
                    if (const auto level = levels->draft.LevelAt(problem.pointer))
                        troubled.push_back("LEVEL " + std::to_string(*level + 1));
    for (size_t i = 0; i < shown.size() && i < rows; ++i) {
        const std::string name = shown[i];
        const bool problem = std::find(troubled.begin(), troubled.end(), name) != troubled.end();
        // Stays false in the Levels view, whose rows get no star.
        bool unsaved = false;
        if (s.mode == EditorMode::Formations) {
            // Only files already open can have changes: asking would open every file.
            unsaved = name == s.formation && s.CurrentFormation() && s.CurrentFormation()->Unsaved();
        } else if (s.mode == EditorMode::Phases) {
            unsaved = name == s.phase && s.CurrentPhase() && s.CurrentPhase()->Unsaved();
        }
        // The callback holds the bare name, so the star and the problem note never reach Open.
        SceneObject& button = UiKit::Button(
            engine, screen, name + (unsaved ? " *" : "") + (problem ? "  (problem: see the list)" : ""), {L::MARGIN, y},
            {inner, L::ROW - 6.0f}, [this, name] { _host.Open(name); }, name == current);
        // Known by its item's name whatever the label adds.
        button.name = "Button " + name;
        y += L::ROW;
    }
    if (names.size() > rows) {
        UiKit::Label(engine, screen,
                     "rows " + std::to_string(s.listScroll + 1) + "-" +
                         std::to_string(std::min(names.size(), s.listScroll + rows)) + " of " +
                         std::to_string(names.size()) + " (wheel to scroll)",
                     {L::MARGIN, y}, {inner - 260.0f, L::ROW}, 30.0f, UiKit::DIM_TEXT);
        UiKit::Button(engine, screen, "Up", {L::MARGIN + inner - 250.0f, y}, {120.0f, L::ROW - 6.0f}, [this] {
            // The scroll is unsigned, so less than a page from the top goes to 0 instead of
            // wrapping.
            _session.listScroll = _session.listScroll >= size_t(L::LIST_ROWS) ? _session.listScroll - L::LIST_ROWS : 0;
            _host.Changed();
        });
        UiKit::Button(engine, screen, "Down", {L::MARGIN + inner - 120.0f, y}, {120.0f, L::ROW - 6.0f}, [this] {
            // May pass the end; the next Build pulls it back.
            _session.listScroll += L::LIST_ROWS;
            _host.Changed();
        });
    }
    // NameDialog takes every mode but Formations for phases, so in the Levels view these buttons
    // would act on the chosen phase.
    if (s.mode == EditorMode::Levels) return;
    const float half = (inner - L::GAP) * 0.5f;
    // Measured up from the foot of the canvas, not from `y`, so the two button rows stay put
    // however long the list is.
    const float bottom = L::CANVAS_HEIGHT - L::MARGIN - 2 * 80.0f - L::GAP;
    UiKit::Button(engine, screen, "New", {L::MARGIN, bottom}, {half, 80.0f},
                  [this] { _host.AskName(NameDialog::Kind::New); });
    UiKit::Button(engine, screen, "Rename", {L::MARGIN + half + L::GAP, bottom}, {half, 80.0f},
                  [this] { _host.AskName(NameDialog::Kind::Rename); });
    UiKit::Button(engine, screen, "Duplicate", {L::MARGIN, bottom + 80.0f + L::GAP}, {half, 80.0f},
                  [this] { _host.AskName(NameDialog::Kind::Duplicate); });
    UiKit::Button(engine, screen, "Delete", {L::MARGIN + half + L::GAP, bottom + 80.0f + L::GAP}, {half, 80.0f},
                  [this] { _host.AskName(NameDialog::Kind::Delete); });
}

/*
 * Builds the right-hand panel from the session's present state: a title, the part for the open
 * mode, a row of four buttons, then the problems of the last save. The buttons change nothing
 * themselves; each passes its EditorAction to the host. What is drawn is a snapshot, so a later
 * change to the title or to what can be undone shows only after another Build.
 */
#include "designer/ToolsPanel.h"

#include <algorithm>

#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

std::string ToolsPanel::Title() {
    EditorSession& s = _session;
    auto mark = [](bool unsaved) { return unsaved ? std::string("  (unsaved)") : std::string("  (saved)"); };
    switch (s.mode) {
        case EditorMode::Formations:
            if (auto* doc = s.CurrentFormation())
                return AssetFolder::RelativePath(AssetKind::Formation, s.formation) + mark(doc->Unsaved());
            return "Choose a formation, or make a new one";
        case EditorMode::Phases:
            if (auto* doc = s.CurrentPhase())
                return AssetFolder::RelativePath(AssetKind::Phase, s.phase) + mark(doc->Unsaved());
            return "Choose a phase, or make a new one";
        case EditorMode::Levels:
            // Levels are counted from 0 in the session and from 1 on screen, so level 0 reads
            // "LEVEL 1". The saved mark belongs to the whole catalogue, since all levels share one
            // file.
            if (auto* doc = s.Levels(); doc && s.level)
                return "LEVEL " + std::to_string(*s.level + 1) + " in levels/Levels.json" + mark(doc->Unsaved());
            return "Choose a level";
    }
    return "";
}

void ToolsPanel::Build(Engine& engine, Transform& screen, float width) {
    EditorSession& s = _session;
    SceneObject& panel =
        UiKit::Panel(engine, screen, {width - L::RIGHT_WIDTH, 0.0f}, {L::RIGHT_WIDTH, L::CANVAS_HEIGHT});
    Transform& p = panel.transform();
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p, Title(), {L::MARGIN, L::MARGIN}, {inner, 70.0f}, 36.0f).fontStyle = FontStyle::Bold;
    float y = 110.0f;
    switch (s.mode) {
        case EditorMode::Formations:
            if (s.CurrentFormation()) _formation.Build(engine, p, y);
            break;
        case EditorMode::Phases:
            if (s.CurrentPhase()) _phase.Build(engine, p, y);
            break;
        case EditorMode::Levels:
            if (s.level) _level.Build(engine, p, y);
            break;
    }
    // What every item has: undo, redo, save, play.
    EditHistory* history = s.CurrentHistory();
    // With no history there is nothing to undo, save or play, so the buttons and the problems list
    // are both left out.
    if (!history) return;
    // Four buttons and the three gaps between them fill the inner width exactly.
    const float quarter = (inner - 3 * L::GAP) / 4.0f;
    const char* labels[] = {"Undo", "Redo", "Save", "Play"};
    const EditorAction actions[] = {EditorAction::Undo, EditorAction::Redo, EditorAction::Save, EditorAction::Play};
    const bool enabled[] = {history->CanUndo(), history->CanRedo(), true, true};
    for (size_t i = 0; i < 4; ++i) {
        // The callback runs after Build has returned and the array is gone, so it captures its own
        // copy of the action.
        const EditorAction action = actions[i];
        UiKit::Button(
            engine, p, labels[i], {L::MARGIN + float(i) * (quarter + L::GAP), y}, {quarter, 80.0f},
            [this, action] { _host.Act(action, 0); }, false, enabled[i]);
    }
    y += 80.0f + 2 * L::GAP;
    _problems.Build(engine, p, y);
}

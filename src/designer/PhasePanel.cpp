/*
 * Shows the open phase's chosen placement and a picker of formations to add. Which placement is
 * chosen lives in the session, so Remove and the picker's callback work through it, and edits go
 * to the host.
 */
#include "designer/PhasePanel.h"

#include <algorithm>
#include <cstdio>

#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "editing/PhaseEdits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace L = EditorLayout;

// Needs an open phase, as its draft is read at once.
void PhasePanel::Build(Engine& engine, Transform& p, float& y) {
    EditorSession& s = _session;
    EditorSession::PhaseDoc* doc = s.CurrentPhase();
    const float inner = L::RIGHT_WIDTH - 2 * L::MARGIN;
    UiKit::Label(engine, p, UiKit::Counted(doc->draft.placements.size(), "formation") + " placed; drag one to move it",
                 {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 60.0f;
    // The chosen index can outlive its placement, so it is checked against the present count.
    if (s.placement && *s.placement < doc->draft.placements.size()) {
        const auto& placement = doc->draft.placements[*s.placement];
        char where[64];
        std::snprintf(where, sizeof where, " at (%.2f, %.2f)", placement.Position().x, placement.Position().y);
        UiKit::Label(engine, p, (placement.formation ? *placement.formation : std::string("inline")) + where,
                     {L::MARGIN, y}, {inner - 260.0f, 70.0f}, 32.0f);
        // Passes on no index: the action concerns whatever is selected at the press.
        UiKit::Button(engine, p, "Remove", {L::MARGIN + inner - 250.0f, y}, {250.0f, 70.0f},
                      [this] { _host.Act(EditorAction::DeleteSelected, 0); });
        y += 80.0f;
    }
    UiKit::Label(engine, p, "Add a formation at the middle:", {L::MARGIN, y}, {inner, 50.0f}, 30.0f, UiKit::DIM_TEXT);
    y += 56.0f;
    _picker.Build(engine, p, y, s.folder().Formations(), 24, [this](const std::string& name) {
        if (auto* phase = _session.CurrentPhase()) {
            // Run comes first because the count is read after it: with three placements before,
            // the added one is chosen as index 3.
            _host.Run(PhaseEdits::AddPlacement(phase->draft, name, {0.0, 0.0}));
            _session.placement = phase->draft.placements.size() - 1;
        }
    });
}

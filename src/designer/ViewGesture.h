#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "designer/EditorHost.h"
#include "designer/EditorSession.h"
#include "designer/FormationLook.h"
#include "designer/OverlayShapes.h"
#include "editing/LatticeCell.h"

namespace engine {
class InputSystem;
}

/// A press in the view until its release: a paint or erase stroke, a selection box, a placement
/// dragged. Its own class because it carries the gesture across frames and is the one place that
/// turns the pointer into the formation and phase commands.
class ViewGesture {
public:
    ViewGesture(EditorSession& session, EditorHost& host) : _session(session), _host(host) {}

    /// Follows the pointer at `world`: a press `inView` (and not `blocked` by a question or the
    /// help) begins a gesture, the button that began it lifting ends it. `looks` are the placements
    /// drawn, moved along while one is dragged.
    void Follow(engine::InputSystem& input, glm::vec2 world, bool inView, bool blocked,
                std::vector<FormationLook>& looks);
    /// Where placement `index` of the open phase stands now, a drag in progress included.
    glm::vec2 PlacementPosition(size_t index) const;
    /// The cell under the pointer and the stroke or box in progress, in the formation view.
    void DrawHover(OverlayShapes& hover) const;

private:
    enum class Kind { None, Stroke, Erase, Box, Drag };

    void FormationPress(glm::vec2 world, bool secondary);
    void FormationDrag(glm::vec2 world);
    void FormationRelease(glm::vec2 world);
    void PhasePress(glm::vec2 world);
    void PhaseRelease(glm::vec2 world);

    EditorSession& _session;
    EditorHost& _host;
    Kind _kind = Kind::None;
    bool _secondary = false;  // begun by the right button
    std::vector<LatticeCell> _stroke;
    glm::vec2 _pressWorld{0.0f};
    glm::vec2 _pointerWorld{0.0f};
    std::optional<size_t> _dragged;
    glm::vec2 _dragOffset{0.0f};
};

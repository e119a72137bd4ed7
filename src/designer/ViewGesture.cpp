/*
 * Turns the pointer's movement into edits of the open formation or phase. Follow is called over
 * and over with the pointer's position and drives the rest: a press picks a Kind, later calls
 * extend the gesture, and the release hands one command to the host. While a stroke, box or drag
 * is under way the draft stays as it was, so DrawHover and PlacementPosition show the unfinished
 * gesture from the fields kept here. Some formation tools act on the press itself and leave no
 * gesture behind.
 */
#include "designer/ViewGesture.h"

#include <algorithm>

#include "data/FormationGeometry.h"
#include "designer/UiKit.h"
#include "editing/FormationEdits.h"
#include "editing/PhaseEdits.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {
constexpr Color CHOSEN = Color::FromHex(0xffffff, 0.9f);
}  // namespace

void ViewGesture::Follow(InputSystem& input, glm::vec2 world, bool inView, bool blocked,
                         std::vector<FormationLook>& looks) {
    _pointerWorld = world;
    // View and blocking matter only for the start. A gesture already begun goes on when the
    // pointer leaves the view, so its release is still seen.
    if (!blocked && _kind == Kind::None && inView) {
        const bool primary = input.GetButtonDown(), secondary = input.GetSecondaryButtonDown();
        if (primary || secondary) {
            // When both buttons go down together the left one counts, and the gesture then waits
            // for the left one to lift.
            _secondary = secondary && !primary;
            if (_session.mode == EditorMode::Formations)
                FormationPress(_pointerWorld, secondary && !primary);
            else if (_session.mode == EditorMode::Phases && primary)
                PhasePress(_pointerWorld);
        }
    }
    // Also the way out after a tool that finished its work on the press, such as Fill or Star:
    // with no Kind set, neither drag nor release follows.
    if (_kind == Kind::None) return;
    // In a phase only the drawn look moves along; the placement in the draft keeps its old
    // position until the release.
    if (_session.mode == EditorMode::Formations)
        FormationDrag(_pointerWorld);
    else if (_kind == Kind::Drag && _dragged && *_dragged < looks.size())
        looks[*_dragged].MoveTo(PlacementPosition(*_dragged));
    // The gesture ends when the button that began it lifts (the eraser tool drags with the left one).
    const bool released = _secondary ? !input.GetSecondaryButton() : !input.GetButton();
    if (released) {
        if (_session.mode == EditorMode::Formations)
            FormationRelease(_pointerWorld);
        else
            PhaseRelease(_pointerWorld);
        // Reset last, because the release handlers read the kind to know what they are finishing.
        _kind = Kind::None;
    }
}

void ViewGesture::FormationPress(glm::vec2 world, bool secondary) {
    EditorSession::FormationDoc* doc = _session.CurrentFormation();
    if (!doc) return;
    FormationDraft& draft = doc->draft;
    const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(world));
    _pressWorld = world;
    // The right button erases whichever tool is chosen, and the session's tool stays as it is.
    const FormationTool tool = secondary ? FormationTool::Erase : _session.tool;
    switch (tool) {
        case FormationTool::Paint:
            _kind = Kind::Stroke;
            // The pressed cell opens the stroke, so a click that never moves still has one cell to
            // paint.
            _stroke = {cell};
            break;
        case FormationTool::Erase:
            _kind = Kind::Erase;
            _stroke = {cell};
            break;
        case FormationTool::Source:
            // One tool both adds and removes: a press on a source removes it, a press elsewhere
            // places one at the nearest cell.
            if (const std::optional<size_t> source = draft.SourceAt(glm::dvec2(world)))
                _host.Run(FormationEdits::RemoveSource(draft, *source));
            else
                _host.Run(FormationEdits::PlaceSource(draft, cell));
            break;
        case FormationTool::Star: _host.Run(FormationEdits::MoveStar(draft, glm::dvec2(world))); break;
        case FormationTool::Fill: _host.Run(FormationEdits::Fill(draft, cell, _session.colour)); break;
        case FormationTool::Recolour:
            if (const std::optional<size_t> bubble = draft.BubbleAt(cell))
                _host.Run(FormationEdits::Recolour(draft, draft.bubbles[*bubble].colour, _session.colour));
            else
                _session.Say("Click a bubble: every bubble of its colour takes the palette's colour");
            break;
        case FormationTool::Select: _kind = Kind::Box; break;
    }
    _host.Changed();
}

void ViewGesture::FormationDrag(glm::vec2 world) {
    EditorSession::FormationDoc* doc = _session.CurrentFormation();
    if (!doc) return;
    const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(world));
    if (_kind == Kind::Stroke || _kind == Kind::Erase) {
        // Each cell enters the stroke once, in the order first reached. A pointer resting in its
        // cell adds nothing, which is why the release can take a stroke of size 1 for a click.
        if (std::find(_stroke.begin(), _stroke.end(), cell) != _stroke.end()) return;
        _stroke.push_back(cell);
    }
}

void ViewGesture::FormationRelease(glm::vec2 world) {
    EditorSession::FormationDoc* doc = _session.CurrentFormation();
    if (!doc) return;
    FormationDraft& draft = doc->draft;
    if (_kind == Kind::Stroke) {
        // A click paints one bubble; a drag is one stroke, undone in one step.
        if (_stroke.size() == 1)
            _host.Run(FormationEdits::Paint(draft, _stroke.front(), _session.colour));
        else
            _host.Run(FormationEdits::PaintStroke(draft, _stroke, _session.colour));
    } else if (_kind == Kind::Erase) {
        // The eraser's drag is one step as well; a click or drag over empty cells does nothing.
        const bool any = std::any_of(_stroke.begin(), _stroke.end(),
                                     [&draft](LatticeCell cell) { return draft.BubbleAt(cell).has_value(); });
        // The whole stroke is passed on, empty cells included; the test above only keeps a stroke
        // that meets no bubble from becoming a command.
        if (any) _host.Run(FormationEdits::EraseStroke(draft, _stroke));
    } else if (_kind == Kind::Box) {
        // The corners are sorted on each axis, so the box may be dragged in any direction: a press
        // at (3, 1) and a release at (1, 4) give low (1, 1) and high (3, 4).
        const glm::dvec2 low(std::min(_pressWorld.x, world.x), std::min(_pressWorld.y, world.y));
        const glm::dvec2 high(std::max(_pressWorld.x, world.x), std::max(_pressWorld.y, world.y));
        std::vector<LatticeCell> cells;
        for (const auto& bubble : draft.bubbles) {
            // The selection is made of cells, so a bubble without one cannot be part of it. For
            // the others the centre decides, and a centre exactly on the edge is inside.
            if (!bubble.cell) continue;
            const glm::dvec2 centre = bubble.Centre();
            if (centre.x >= low.x && centre.x <= high.x && centre.y >= low.y && centre.y <= high.y)
                cells.push_back(*bubble.cell);
        }
        // A click (no box) on a bubble picks that one.
        if (glm::distance(_pressWorld, world) < 0.2f) {
            // Below 0.2 units the box is dropped and the nearest cell is used instead. If that
            // cell has no bubble the list stays empty, and the Select command is given no cells.
            cells.clear();
            const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(world));
            if (draft.BubbleAt(cell)) cells.push_back(cell);
        }
        _host.Run(FormationEdits::Select(draft, cells));
        // The count is read from the draft's selection, not from `cells`, so this has to come
        // after the Select command.
        _session.Say(UiKit::Counted(draft.selection.size(), "bubble") + " selected: H or V mirrors them, R turns them");
    }
    _stroke.clear();
    _host.Changed();
}

glm::vec2 ViewGesture::PlacementPosition(size_t index) const {
    EditorSession::PhaseDoc* doc = _session.CurrentPhase();
    if (!doc || index >= doc->draft.placements.size()) return {0.0f, 0.0f};
    // The pointer plus the offset taken at the press stands in for the draft's position during a
    // drag. An empty `_dragged` equals no index, so the other placements keep their own.
    if (_kind == Kind::Drag && _dragged == index) return _pointerWorld + _dragOffset;
    return glm::vec2(doc->draft.placements[index].Position());
}

void ViewGesture::PhasePress(glm::vec2 world) {
    EditorSession::PhaseDoc* doc = _session.CurrentPhase();
    if (!doc) return;
    // Cleared before the search, so a press on empty ground leaves no placement chosen.
    _session.placement.reset();
    // The topmost (last drawn) formation under the pointer is the one taken.
    for (size_t i = doc->draft.placements.size(); i-- > 0;) {
        const std::optional<FormationAsset> asset = _session.PlacedAsset(doc->draft.placements[i]);
        if (!asset) continue;
        const glm::vec2 origin(doc->draft.placements[i].Position());
        for (const auto& circle : FormationGeometry::Circles(*asset, origin)) {
            if (glm::distance(circle.centre, world) > circle.radius) continue;
            _session.placement = i;
            _dragged = i;
            // Keeps the grip where the formation was taken. With the origin at (5, 2) and a press
            // at (4.5, 2.5) the offset is (0.5, -0.5), so a pointer at (6, 3) puts the origin at
            // (6.5, 2.5).
            _dragOffset = origin - world;
            _kind = Kind::Drag;
            break;
        }
        // The break above leaves only the loop over circles; this one stops the search, so a
        // formation lying underneath cannot take over the choice.
        if (_session.placement) break;
    }
    _host.Changed();
}

void ViewGesture::PhaseRelease(glm::vec2 world) {
    EditorSession::PhaseDoc* doc = _session.CurrentPhase();
    if (doc && _dragged && *_dragged < doc->draft.placements.size()) {
        const glm::dvec2 from = doc->draft.placements[*_dragged].Position();
        // The same sum as in PlacementPosition, so the target is the place where the formation was
        // being drawn.
        const glm::dvec2 to = glm::dvec2(world + _dragOffset);
        // A click chooses without moving.
        if (glm::distance(from, to) > 0.01) _host.Run(PhaseEdits::MovePlacement(doc->draft, *_dragged, to));
    }
    // Only the drag ends here; the session's placement stays set, so the formation remains chosen.
    _dragged.reset();
    _host.Changed();
}

void ViewGesture::DrawHover(OverlayShapes& hover) const {
    EditorSession& s = _session;
    if (s.mode != EditorMode::Formations || !s.CurrentFormation()) return;
    const Color paint = s.PaletteColor(s.colour);
    if (_kind == Kind::Stroke) {
        // The stroke in progress, painted when the button lifts.
        for (const LatticeCell& cell : _stroke) hover.Disc(glm::vec2(cell.Position()), 0.42f, paint.WithAlpha(0.7f));
    } else if (_kind == Kind::Erase) {
        // The bubbles the eraser's drag will take, when the button lifts.
        for (const LatticeCell& cell : _stroke)
            if (s.CurrentFormation()->draft.BubbleAt(cell))
                hover.Disc(glm::vec2(cell.Position()), 0.42f, UiKit::PROBLEM.WithAlpha(0.7f));
    } else if (_kind == Kind::Box) {
        hover.RectOutline(glm::min(_pressWorld, _pointerWorld), glm::max(_pressWorld, _pointerWorld), 0.06f, CHOSEN);
    }
    const LatticeCell cell = LatticeCell::Nearest(glm::dvec2(_pointerWorld));
    // The right button erases with another tool chosen, so the gesture is asked as well as the
    // tool.
    const bool erasing = s.tool == FormationTool::Erase || _kind == Kind::Erase;
    // Drawn in every state, at a radius of 0.52 against 0.42 for the stroke's discs, so it reaches
    // beyond the disc of the same cell.
    hover.Disc(glm::vec2(cell.Position()), 0.52f, erasing ? UiKit::PROBLEM : paint.WithAlpha(1.0f), 0.06f);
}

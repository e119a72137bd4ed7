#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "editing/EditCommand.h"
#include "editing/FormationDraft.h"
#include "editing/LatticeCell.h"

/// The changes a designer makes to a formation, each one undo step (run them through EditHistory).
/// Each keeps the rules the loader has that one formation can keep by itself: one bubble a cell, no
/// bubble overlapping a source bubble or another bubble (data/FormationGeometry's overlap rule),
/// colours picked as FormationDraft::ColorsAvailable offers them. A command that would break one,
/// or would change nothing, is refused with the reason and changes nothing. Whether every bubble
/// hangs on the source is a rule of the whole: a save checks it.
class FormationEdits {
public:
    FormationEdits() = delete;
    using Command = std::unique_ptr<EditCommand>;

    /// A bubble of `colour` on `cell` (a bubble already there takes the colour).
    static Command Paint(FormationDraft& draft, LatticeCell cell, int colour);
    static Command Erase(FormationDraft& draft, LatticeCell cell);
    /// A whole drag as one step: every cell of `cells` painted, in order; cells that cannot take a
    /// bubble (under a source) are passed over, and the stroke is refused only when none could.
    static Command PaintStroke(FormationDraft& draft, const std::vector<LatticeCell>& cells, int colour);
    /// A whole eraser drag as one step: the bubble on every cell of `cells` taken away; empty cells
    /// are passed over, and the stroke is refused only when none held a bubble.
    static Command EraseStroke(FormationDraft& draft, const std::vector<LatticeCell>& cells);

    /// A source bubble of `radius` centred on `cell` (its offset kept from the source's position);
    /// refused where it would overlap a bubble.
    static Command PlaceSource(FormationDraft& draft, LatticeCell cell,
                               double radius = FormationDraft::LATTICE_SOURCE_RADIUS);
    /// Source bubble `index` taken away; the last one cannot be (a formation hangs on its source).
    static Command RemoveSource(FormationDraft& draft, size_t index);
    /// The star to `position` in the formation's frame (kept as an offset from the source).
    static Command MoveStar(FormationDraft& draft, glm::dvec2 position);

    /// Paint-bucket fill from `cell`. On a bubble: every bubble of its colour connected to it through
    /// neighbouring cells of that colour takes `colour`. On an empty cell: every empty cell connected
    /// to it through empty neighbours gets a bubble of `colour`, cells under a source bubble or on an
    /// off-lattice bubble left out, within the box of cells whose bubble lies in a phase's building
    /// area with the formation's origin at the phase's centre (data/PhaseAsset's AREA_*), so a
    /// fill outside a ring stops at the area's edge.
    static Command Fill(FormationDraft& draft, LatticeCell cell, int colour);
    /// Every bubble of colour `from` takes colour `to`.
    static Command Recolour(FormationDraft& draft, int from, int to);

    /// The lattice bubbles on `cells` become the selection (cells without a bubble are left out);
    /// no change to the file.
    static Command Select(FormationDraft& draft, const std::vector<LatticeCell>& cells);

    /// LeftRight swaps left and right (about the selection's middle column), UpDown top and bottom
    /// (about its middle row; a middle between two rows of different parity moves down half a row
    /// pair so every bubble stays on the lattice).
    enum class Axis { LeftRight, UpDown };
    /// The selected bubbles mirrored in place; refused where one would land on a bubble not selected
    /// or under a source.
    static Command MirrorSelection(FormationDraft& draft, Axis axis);
    /// The selected bubbles turned about `pivot` by `steps` of 60 degrees counter-clockwise; refused
    /// as MirrorSelection is.
    static Command RotateSelection(FormationDraft& draft, int steps, LatticeCell pivot);
};

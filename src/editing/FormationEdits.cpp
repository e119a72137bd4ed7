/*
 * Builds the undoable commands that edit a formation draft: painting, erasing, filling,
 * recolouring, placing sources, moving the star, and selecting and turning bubbles. Each public
 * method only captures its arguments by value in a change and hands it to Make. The rules are
 * checked when the change runs, against the draft it is given then. A change returns a reason when
 * it refuses and an empty optional when it succeeds. Strokes and fills share PaintCell, while
 * mirror and rotation share MoveSelection and differ only in the cell mapping they pass. Erasing
 * and moving bubbles also update the selection, so it keeps naming cells that hold bubbles.
 */
#include "editing/FormationEdits.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "data/BubbleColorNames.h"
#include "data/FormationGeometry.h"
#include "data/PhaseAsset.h"
#include "editing/DraftCommand.h"
#include "editing/JsonLayout.h"

namespace {

using Command = FormationEdits::Command;
using Refusal = std::optional<std::string>;
using Change = DraftCommand<FormationDraft>::Change;

std::string At(LatticeCell cell) { return "(" + std::to_string(cell.q) + ", " + std::to_string(cell.r) + ")"; }

// Indexes the table without a range check, so CheckColour tests the range before it calls this.
std::string ColourName(int colour) { return std::string(BUBBLE_COLOR_NAMES[static_cast<size_t>(colour)]); }

/// A command whose change is refused, whatever it says, when it would leave the file and the
/// selection as they were: a step of the history always does something.
Command Make(FormationDraft& draft, std::string name, Change change, bool changesFile = true) {
    return std::make_unique<DraftCommand<FormationDraft>>(
        draft, std::move(name),
        [change = std::move(change)](FormationDraft& next) -> Refusal {
            // The written text stands for the whole file state, so an edit that alters no output,
            // such as painting a cell its own colour, counts as no change.
            const std::string before = next.ToJson();
            // Compared apart from the text because the selection is never written; without it
            // every Select would be refused.
            const std::vector<LatticeCell> selection = next.selection;
            // The change's own reason wins over the general "nothing to change" below, so the
            // designer reads the more specific message.
            if (Refusal refused = change(next)) return refused;
            if (next.ToJson() == before && next.selection == selection) return std::string("nothing to change");
            return std::nullopt;
        },
        changesFile);
}

/// Colours come in table order, as the game's "same colour" aid offers them.
Refusal CheckColour(const FormationDraft& draft, int colour) {
    // Must come first: the messages further down turn the colour into a name, which needs a valid
    // index.
    if (colour < 0 || colour >= static_cast<int>(BUBBLE_COLOR_NAMES.size()))
        return "no colour identifier " + std::to_string(colour);
    const std::vector<int> available = draft.ColorsAvailable();
    if (std::find(available.begin(), available.end(), colour) != available.end()) return std::nullopt;
    std::string names;
    for (const int c : available) names += (names.empty() ? "" : ", ") + ColourName(c);
    return "\"" + ColourName(colour) + "\" comes later in the colour table: this formation may use " + names;
}

/// Whether a bubble may stand on `cell` (whatever is on the cell itself aside).
Refusal CheckCell(const FormationDraft& draft, LatticeCell cell) {
    // An empty result means the cell is free to take a bubble. A bubble on the cell itself is not
    // reported here, so callers look for it with BubbleAt.
    if (draft.UnderSource(cell)) return "the cell " + At(cell) + " lies under a source bubble";
    if (draft.OverlapsBubble(cell)) return "the cell " + At(cell) + " overlaps a bubble placed off the lattice";
    return std::nullopt;
}

/// A new lattice bubble goes where the shipped files' order (rows from the top, left to right)
/// puts it, so a diff shows it among its neighbours.
void Insert(FormationDraft& draft, LatticeCell cell, int colour) {
    // True for the first bubble that must follow the new one: a lower row, or the same row further
    // right. With (0, 1), (0, 0), (2, 0) in the file, a new (1, 0) goes before (2, 0). Off-lattice
    // bubbles never match, so they are stepped over, and with no match the bubble goes at the end.
    auto later = [&](const FormationDraft::Bubble& bubble) {
        return bubble.cell && (bubble.cell->r < cell.r || (bubble.cell->r == cell.r && bubble.cell->q > cell.q));
    };
    const auto at = std::find_if(draft.bubbles.begin(), draft.bubbles.end(), later);
    draft.bubbles.insert(at, FormationDraft::Bubble{cell, {0.0, 0.0}, colour});
}

/// Paints one cell; false when the cell cannot take a bubble (`why` says why).
bool PaintCell(FormationDraft& draft, LatticeCell cell, int colour, Refusal& why) {
    // An occupied cell is only recoloured, keeping its place in the file, and skips CheckCell
    // because no new disc appears.
    if (const auto index = draft.BubbleAt(cell)) {
        draft.bubbles[*index].colour = colour;
        return true;
    }
    why = CheckCell(draft, cell);
    if (why) return false;
    Insert(draft, cell, colour);
    return true;
}

/// Whether a bubble on `cell` lies inside a phase's building area with the formation's origin at
/// the phase's centre: the box a fill stays in.
bool InFillBox(LatticeCell cell) {
    // Slack for rounding, so that a bubble exactly touching the area's edge still counts as
    // inside.
    constexpr double tolerance = 1e-4;
    const glm::dvec2 p = cell.Position();
    const double radius = FormationGeometry::BUBBLE_RADIUS;
    return p.x - radius >= PhaseAsset::AREA_LEFT - tolerance && p.x + radius <= PhaseAsset::AREA_RIGHT + tolerance &&
           p.y - radius >= PhaseAsset::AREA_BOTTOM - tolerance && p.y + radius <= PhaseAsset::AREA_TOP + tolerance;
}

/// The selected bubbles moved to `to(cell)`, all at once: refused when one would land on a
/// bubble that is not selected, under a source, or two on one cell.
Refusal MoveSelection(FormationDraft& draft, LatticeCell (*to)(LatticeCell, const void*), const void* context) {
    // Two passes: the first works out and checks every target, the second writes. A refusal
    // therefore leaves the draft untouched, and BubbleAt sees the old layout throughout the
    // checks.
    if (draft.selection.empty()) return std::string("nothing is selected");
    const std::set<LatticeCell> selected(draft.selection.begin(), draft.selection.end());
    // Keyed by index in draft.bubbles, so the bubbles move in place and keep their file order and
    // colour.
    std::map<size_t, LatticeCell> moves;
    std::set<LatticeCell> targets;
    for (size_t i = 0; i < draft.bubbles.size(); ++i) {
        const auto& cell = draft.bubbles[i].cell;
        if (!cell || !selected.count(*cell)) continue;
        const LatticeCell target = to(*cell, context);
        if (!targets.insert(target).second) return "two bubbles would land on " + At(target);
        moves.emplace(i, target);
    }
    for (const auto& [index, target] : moves) {
        const auto there = draft.BubbleAt(target);
        // A target held by another selected bubble is fine, since that one moves too. Mirroring
        // (0, 0) and (1, 0) left to right swaps them, and each lands where the other stood.
        if (there && !selected.count(target)) return "the bubble at " + At(target) + " is in the way";
        if (Refusal refused = CheckCell(draft, target)) return refused;
    }
    // Rebuilt from the targets so the selection follows its bubbles and a second mirror or turn
    // acts on the same ones. The new order is the file's, not the order of picking.
    draft.selection.clear();
    for (const auto& [index, target] : moves) {
        draft.bubbles[index].cell = target;
        draft.selection.push_back(target);
    }
    return std::nullopt;
}

}  // namespace

Command FormationEdits::Paint(FormationDraft& draft, LatticeCell cell, int colour) {
    return Make(draft, "Paint", [cell, colour](FormationDraft& d) -> Refusal {
        if (Refusal refused = CheckColour(d, colour)) return refused;
        // Caught here to name the cell and colour; Make would otherwise refuse with its general
        // message.
        if (const auto index = d.BubbleAt(cell); index && d.bubbles[*index].colour == colour)
            return "the bubble at " + At(cell) + " is " + ColourName(colour) + " already";
        Refusal why;
        if (!PaintCell(d, cell, colour, why)) return why;
        return std::nullopt;
    });
}

Command FormationEdits::Erase(FormationDraft& draft, LatticeCell cell) {
    return Make(draft, "Erase", [cell](FormationDraft& d) -> Refusal {
        const auto index = d.BubbleAt(cell);
        if (!index) return "no bubble at " + At(cell);
        d.bubbles.erase(d.bubbles.begin() + static_cast<std::ptrdiff_t>(*index));
        // A cell without a bubble must not stay selected.
        std::erase(d.selection, cell);
        return std::nullopt;
    });
}

Command FormationEdits::EraseStroke(FormationDraft& draft, const std::vector<LatticeCell>& cells) {
    return Make(draft, "Erase", [cells](FormationDraft& d) -> Refusal {
        size_t erased = 0;
        for (const LatticeCell cell : cells) {
            // Looked up afresh for each cell, because every erase shifts the indices after it. A
            // cell the drag crosses twice is normally empty the second time and is passed over.
            const auto index = d.BubbleAt(cell);
            if (!index) continue;
            d.bubbles.erase(d.bubbles.begin() + static_cast<std::ptrdiff_t>(*index));
            std::erase(d.selection, cell);
            ++erased;
        }
        if (erased == 0) return std::string("no bubble under the eraser's stroke");
        return std::nullopt;
    });
}

Command FormationEdits::PaintStroke(FormationDraft& draft, const std::vector<LatticeCell>& cells, int colour) {
    return Make(draft, "Paint", [cells, colour](FormationDraft& d) -> Refusal {
        if (Refusal refused = CheckColour(d, colour)) return refused;
        // The first reason met is kept, and shown only if no cell of the stroke could be painted.
        Refusal first;
        size_t painted = 0;
        for (const LatticeCell cell : cells) {
            Refusal why;
            if (PaintCell(d, cell, colour, why)) {
                // Also counts cells that already have the colour; a stroke over nothing but those
                // is then refused by Make.
                ++painted;
            } else if (!first) {
                first = why;
            }
        }
        if (painted == 0) return first ? first : std::string("nothing to paint");
        return std::nullopt;
    });
}

Command FormationEdits::PlaceSource(FormationDraft& draft, LatticeCell cell, double radius) {
    return Make(draft, "Place source", [cell, radius](FormationDraft& d) -> Refusal {
        // Written as a negated comparison so that a NaN radius is refused too.
        if (!(radius > 0.0)) return std::string("a source bubble needs a radius above 0");
        const glm::dvec2 centre = cell.Position();
        const FormationGeometry::Circle disc{glm::vec2(centre), static_cast<float>(radius)};
        for (const FormationDraft::Bubble& bubble : d.bubbles) {
            if (!FormationGeometry::Overlap(disc, {glm::vec2(bubble.Centre()), FormationGeometry::BUBBLE_RADIUS}))
                continue;
            return "a source bubble on " + At(cell) + " would overlap the bubble at " +
                   (bubble.cell ? At(*bubble.cell) : std::string("its place"));
        }
        // Source bubbles are stored relative to the source's position, while the overlap test
        // above works in the formation's frame.
        const glm::dvec2 offset = centre - d.SourcePosition();
        FormationDraft::SourceBubble source{JsonLayout::Rounded(offset.x), JsonLayout::Rounded(offset.y), radius};
        for (const FormationDraft::SourceBubble& other : d.sources) {
            // Exact comparison works against offsets rounded the same way. The radius must match
            // as well, so a disc of another size on the same cell is accepted.
            if (other.Offset() == source.Offset() && other.Radius() == radius)
                return "a source bubble stands on " + At(cell) + " already";
        }
        d.sources.push_back(source);
        return std::nullopt;
    });
}

Command FormationEdits::RemoveSource(FormationDraft& draft, size_t index) {
    return Make(draft, "Remove source", [index](FormationDraft& d) -> Refusal {
        if (index >= d.sources.size()) return "no source bubble " + std::to_string(index);
        if (d.sources.size() == 1)
            return std::string("a formation hangs on its source: the last source bubble stays (place another first)");
        // Source bubbles after this one move down by one: with index 0 removed, the former 1
        // becomes 0.
        d.sources.erase(d.sources.begin() + static_cast<std::ptrdiff_t>(index));
        return std::nullopt;
    });
}

Command FormationEdits::MoveStar(FormationDraft& draft, glm::dvec2 position) {
    return Make(draft, "Move star", [position](FormationDraft& d) -> Refusal {
        // Any position is accepted; only the offset is rewritten, and the star's size stays as it
        // was.
        const glm::dvec2 offset = position - d.SourcePosition();
        d.star.x = JsonLayout::Rounded(offset.x);
        d.star.y = JsonLayout::Rounded(offset.y);
        return std::nullopt;
    });
}

Command FormationEdits::Fill(FormationDraft& draft, LatticeCell cell, int colour) {
    return Make(draft, "Fill", [cell, colour](FormationDraft& d) -> Refusal {
        if (Refusal refused = CheckColour(d, colour)) return refused;
        const auto start = d.BubbleAt(cell);
        // On a bubble, the region is its colour's connected group; on an empty cell, the connected
        // empty cells that can take a bubble, inside the fill box.
        const bool onBubble = start.has_value();
        // The colour is remembered before anything is painted; -1 is a filler that the empty-cell
        // branch never reads.
        const int region = onBubble ? d.bubbles[*start].colour : -1;
        auto belongs = [&](LatticeCell c) {
            if (onBubble) {
                const auto index = d.BubbleAt(c);
                return index && d.bubbles[*index].colour == region;
            }
            // The box is what bounds a fill over empty cells; without it the walk across the
            // lattice would not end.
            return InFillBox(c) && !d.BubbleAt(c) && !CheckCell(d, c);
        };
        // Only an empty start cell can fail, as a bubble always matches its own colour. What
        // blocks the cell itself is reported before the box.
        if (!belongs(cell)) {
            if (Refusal why = CheckCell(d, cell)) return why;
            return "the cell " + At(cell) + " lies outside the building area";
        }
        // Breadth-first walk. Cells are marked when queued rather than when taken out, so one
        // reached from several neighbours is queued once.
        std::set<LatticeCell> seen{cell};
        std::deque<LatticeCell> pending{cell};
        std::vector<LatticeCell> found;
        while (!pending.empty()) {
            const LatticeCell next = pending.front();
            pending.pop_front();
            found.push_back(next);
            for (const LatticeCell neighbour : next.Neighbours()) {
                if (belongs(neighbour) && seen.insert(neighbour).second) pending.push_back(neighbour);
            }
        }
        // Painting waits until the walk is over, because belongs reads the bubbles and colours
        // that painting changes. Each cell found holds a bubble or has passed CheckCell, so the
        // reason is dropped.
        for (const LatticeCell c : found) {
            Refusal unused;
            PaintCell(d, c, colour, unused);
        }
        return std::nullopt;
    });
}

Command FormationEdits::Recolour(FormationDraft& draft, int from, int to) {
    return Make(draft, "Recolour", [from, to](FormationDraft& d) -> Refusal {
        if (Refusal refused = CheckColour(d, to)) return refused;
        size_t changed = 0;
        for (FormationDraft::Bubble& bubble : d.bubbles) {
            // With equal colours nothing is counted, so the command is refused below.
            if (bubble.colour != from || from == to) continue;
            bubble.colour = to;
            ++changed;
        }
        if (changed == 0) return "no bubble to recolour from " + ColourName(from) + " to " + ColourName(to);
        return std::nullopt;
    });
}

Command FormationEdits::Select(FormationDraft& draft, const std::vector<LatticeCell>& cells) {
    return Make(
        draft, "Select",
        [cells](FormationDraft& d) -> Refusal {
            // Keeps the order given and drops repeated cells. When no cell holds a bubble the
            // result is empty, which clears the selection.
            std::vector<LatticeCell> selection;
            for (const LatticeCell cell : cells) {
                if (d.BubbleAt(cell) && std::find(selection.begin(), selection.end(), cell) == selection.end())
                    selection.push_back(cell);
            }
            d.selection = std::move(selection);
            return std::nullopt;
        },
        false);
}

Command FormationEdits::MirrorSelection(FormationDraft& draft, Axis axis) {
    return Make(draft, "Mirror", [axis](FormationDraft& d) -> Refusal {
        // Checked here as well as in MoveSelection, since the bounds below need at least one cell.
        if (d.selection.empty()) return std::string("nothing is selected");
        // Twice a cell's x (2q + r) and its row r are whole numbers; the mirror keeps them so, and
        // a middle that is not a whole step is taken one half step lower.
        int low = 0, high = 0;
        bool first = true;
        for (const LatticeCell cell : d.selection) {
            const int key = axis == Axis::LeftRight ? 2 * cell.q + cell.r : cell.r;
            low = first ? key : std::min(low, key);
            high = first ? key : std::max(high, key);
            first = false;
        }
        int sum = low + high;
        // Both mappings halve the sum, so it must be even. Rows 0 and 1 give 1, taken as 0: row 0
        // stays and row 1 goes to -1. Testing against 0 also covers negative sums, where the
        // remainder is -1.
        if (sum % 2 != 0) --sum;
        struct Mirror {
            Axis axis;
            int sum;
        } mirror{axis, sum};
        // The lambda captures nothing so that it converts to a function pointer; the mirror's
        // values travel through the context pointer, which is used only during this call.
        return MoveSelection(
            d,
            [](LatticeCell cell, const void* context) {
                const Mirror& m = *static_cast<const Mirror*>(context);
                // The row stays and 2q + r becomes sum - (2q + r), solved for q. Cells (0, 0) and
                // (2, 0) give sum 4, so (0, 0) goes to (2, 0).
                if (m.axis == Axis::LeftRight) return LatticeCell{(m.sum - 2 * cell.q - 2 * cell.r) / 2, cell.r};
                // The row becomes sum - r, and q shifts so that 2q + r, the horizontal place, is
                // unchanged. With sum 2, (0, 0) goes to (-1, 2), and both have 2q + r = 0.
                return LatticeCell{cell.q + cell.r - m.sum / 2, m.sum - cell.r};
            },
            &mirror);
    });
}

Command FormationEdits::RotateSelection(FormationDraft& draft, int steps, LatticeCell pivot) {
    return Make(draft, "Rotate", [steps, pivot](FormationDraft& d) -> Refusal {
        struct Turn {
            int steps;
            LatticeCell pivot;
        } turn{steps, pivot};
        // An empty selection, collisions and blocked cells are all handled in MoveSelection; only
        // the mapping is specific to turning. The pivot need not be selected or hold a bubble.
        return MoveSelection(
            d,
            [](LatticeCell cell, const void* context) {
                const Turn& t = *static_cast<const Turn*>(context);
                return cell.Rotated(t.pivot, t.steps);
            },
            &turn);
    });
}

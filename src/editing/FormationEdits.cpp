#include "editing/FormationEdits.h"

#include "editing/DraftCommand.h"

namespace {
FormationEdits::Command NotYet(FormationDraft& draft, const char* name) {
    return std::make_unique<DraftCommand<FormationDraft>>(
        draft, name, [](FormationDraft&) -> std::optional<std::string> { return "not yet"; });
}
}  // namespace

FormationEdits::Command FormationEdits::Paint(FormationDraft& d, LatticeCell, int) { return NotYet(d, "Paint"); }
FormationEdits::Command FormationEdits::Erase(FormationDraft& d, LatticeCell) { return NotYet(d, "Erase"); }
FormationEdits::Command FormationEdits::PaintStroke(FormationDraft& d, const std::vector<LatticeCell>&, int) {
    return NotYet(d, "Paint");
}
FormationEdits::Command FormationEdits::PlaceSource(FormationDraft& d, LatticeCell, double) {
    return NotYet(d, "Place source");
}
FormationEdits::Command FormationEdits::RemoveSource(FormationDraft& d, size_t) { return NotYet(d, "Remove source"); }
FormationEdits::Command FormationEdits::MoveStar(FormationDraft& d, glm::dvec2) { return NotYet(d, "Move star"); }
FormationEdits::Command FormationEdits::Fill(FormationDraft& d, LatticeCell, int) { return NotYet(d, "Fill"); }
FormationEdits::Command FormationEdits::Recolour(FormationDraft& d, int, int) { return NotYet(d, "Recolour"); }
FormationEdits::Command FormationEdits::Select(FormationDraft& d, const std::vector<LatticeCell>&) {
    return NotYet(d, "Select");
}
FormationEdits::Command FormationEdits::MirrorSelection(FormationDraft& d, Axis) { return NotYet(d, "Mirror"); }
FormationEdits::Command FormationEdits::RotateSelection(FormationDraft& d, int, LatticeCell) {
    return NotYet(d, "Rotate");
}

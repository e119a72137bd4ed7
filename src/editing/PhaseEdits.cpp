#include "editing/PhaseEdits.h"

#include "editing/DraftCommand.h"

namespace {
PhaseEdits::Command NotYet(PhaseDraft& draft, const char* name) {
    return std::make_unique<DraftCommand<PhaseDraft>>(
        draft, name, [](PhaseDraft&) -> std::optional<std::string> { return "not yet"; });
}
}  // namespace

PhaseEdits::Command PhaseEdits::AddPlacement(PhaseDraft& d, const std::string&, glm::dvec2) {
    return NotYet(d, "Place formation");
}
PhaseEdits::Command PhaseEdits::MovePlacement(PhaseDraft& d, size_t, glm::dvec2) { return NotYet(d, "Move formation"); }
PhaseEdits::Command PhaseEdits::RemovePlacement(PhaseDraft& d, size_t) { return NotYet(d, "Remove formation"); }

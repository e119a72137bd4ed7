/*
 * Builds the undoable changes to a phase's placements as commands over a phase draft. As the
 * checks run inside the change function, an index is tested against the draft being changed and
 * not when the command is built. Make wraps each change so that one leaving the written text as it
 * was is refused.
 */
#include "editing/PhaseEdits.h"

#include <utility>

#include "editing/DraftCommand.h"
#include "editing/JsonLayout.h"

namespace {

using Refusal = std::optional<std::string>;

PhaseEdits::Command Make(PhaseDraft& draft, std::string name, DraftCommand<PhaseDraft>::Change change) {
    return std::make_unique<DraftCommand<PhaseDraft>>(draft, std::move(name),
                                                      [change = std::move(change)](PhaseDraft& next) -> Refusal {
                                                          const std::string before = next.ToJson();
                                                          if (Refusal refused = change(next)) return refused;
                                                          // Positions are rounded before they are stored, so a
                                                          // drag too small to alter the fourth decimal ends up
                                                          // here.
                                                          if (next.ToJson() == before)
                                                              return std::string("nothing to change");
                                                          return std::nullopt;
                                                      });
}

Refusal CheckIndex(const PhaseDraft& draft, size_t index) {
    if (index < draft.placements.size()) return std::nullopt;
    // Placements are numbered from 0 here, matching the index in a "/formations/2" pointer.
    return "no placement " + std::to_string(index) + " (the phase has " + std::to_string(draft.placements.size()) + ")";
}

}  // namespace

PhaseEdits::Command PhaseEdits::AddPlacement(PhaseDraft& draft, const std::string& formation, glm::dvec2 position) {
    return Make(draft, "Place formation", [formation, position](PhaseDraft& d) -> Refusal {
        if (formation.empty()) return std::string("name the formation to place");
        // The empty second member is the inline formation: a placement holds a file name or an
        // inline formation, not both.
        d.placements.push_back(
            {formation, std::nullopt, JsonLayout::Rounded(position.x), JsonLayout::Rounded(position.y)});
        return std::nullopt;
    });
}

PhaseEdits::Command PhaseEdits::MovePlacement(PhaseDraft& draft, size_t index, glm::dvec2 position) {
    return Make(draft, "Move formation", [index, position](PhaseDraft& d) -> Refusal {
        if (Refusal refused = CheckIndex(d, index)) return refused;
        // Both coordinates are set, so a placement that left them out has them written from now
        // on, even at 0.0.
        d.placements[index].x = JsonLayout::Rounded(position.x);
        d.placements[index].y = JsonLayout::Rounded(position.y);
        return std::nullopt;
    });
}

PhaseEdits::Command PhaseEdits::RemovePlacement(PhaseDraft& draft, size_t index) {
    return Make(draft, "Remove formation", [index](PhaseDraft& d) -> Refusal {
        if (Refusal refused = CheckIndex(d, index)) return refused;
        // Later placements move down by one, so an index kept from before the removal may name a
        // different placement.
        d.placements.erase(d.placements.begin() + static_cast<std::ptrdiff_t>(index));
        return std::nullopt;
    });
}

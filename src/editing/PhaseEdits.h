#pragma once
#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "editing/EditCommand.h"
#include "editing/PhaseDraft.h"

/// The changes a designer makes to a phase, each one undo step. Positions are kept to 0.0001 units,
/// the precision the shipped files write. Overlaps between placements and the building area are the
/// loader's rules, checked at save (the formations they place live in other files).
class PhaseEdits {
public:
    PhaseEdits() = delete;
    using Command = std::unique_ptr<EditCommand>;

    /// Places the formation file `formation` with its origin at `position`, after the others.
    static Command AddPlacement(PhaseDraft& draft, const std::string& formation, glm::dvec2 position);
    static Command MovePlacement(PhaseDraft& draft, size_t index, glm::dvec2 position);
    static Command RemovePlacement(PhaseDraft& draft, size_t index);
};

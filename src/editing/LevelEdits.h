#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editing/EditCommand.h"
#include "editing/LevelCatalogueDraft.h"

/// The changes a designer makes to a level of the catalogue, each one undo step; `level` counts as
/// LevelCatalogueDraft does (0 is LEVEL 1). The star thresholds against the shots, the phases
/// existing and the forced orders are the loader's rules, checked at save.
class LevelEdits {
public:
    LevelEdits() = delete;
    using Command = std::unique_ptr<EditCommand>;

    /// The level's shots (bubblesCount, at least 1).
    static Command SetShots(LevelCatalogueDraft& draft, size_t level, uint32_t shots);
    /// The level's phases, bottom (played first) first; at least one.
    static Command SetPhases(LevelCatalogueDraft& draft, size_t level, const std::vector<std::string>& phases);
    /// Phase `from` of the level moved to place `to` (the others close up).
    static Command MovePhase(LevelCatalogueDraft& draft, size_t level, size_t from, size_t to);
};

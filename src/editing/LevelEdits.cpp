#include "editing/LevelEdits.h"

#include "editing/DraftCommand.h"

namespace {
LevelEdits::Command NotYet(LevelCatalogueDraft& draft, const char* name) {
    return std::make_unique<DraftCommand<LevelCatalogueDraft>>(
        draft, name, [](LevelCatalogueDraft&) -> std::optional<std::string> { return "not yet"; });
}
}  // namespace

LevelEdits::Command LevelEdits::SetShots(LevelCatalogueDraft& d, size_t, uint32_t) { return NotYet(d, "Set shots"); }
LevelEdits::Command LevelEdits::SetPhases(LevelCatalogueDraft& d, size_t, const std::vector<std::string>&) {
    return NotYet(d, "Set phases");
}
LevelEdits::Command LevelEdits::MovePhase(LevelCatalogueDraft& d, size_t, size_t, size_t) {
    return NotYet(d, "Move phase");
}

/*
 * Builds the undoable changes to a level as commands over a catalogue draft. Each method only
 * packs its arguments into a change function; the checks sit inside that function and look at the
 * draft it is handed. A change answers with a text to refuse, or with nothing when it is done, and
 * Make adds the refusal of changes that alter nothing.
 */
#include "editing/LevelEdits.h"

#include <utility>

#include "editing/DraftCommand.h"

namespace {

using Refusal = std::optional<std::string>;

LevelEdits::Command Make(LevelCatalogueDraft& draft, std::string name,
                         DraftCommand<LevelCatalogueDraft>::Change change) {
    return std::make_unique<DraftCommand<LevelCatalogueDraft>>(
        draft, std::move(name), [change = std::move(change)](LevelCatalogueDraft& next) -> Refusal {
            // Comparing the written text catches every kind of no-op in one place, such as setting
            // the shots a level already has.
            const std::string before = next.ToJson();
            if (Refusal refused = change(next)) return refused;
            if (next.ToJson() == before) return std::string("nothing to change");
            return std::nullopt;
        });
}

Refusal CheckLevel(const LevelCatalogueDraft& draft, size_t level) {
    if (level < draft.LevelCount()) return std::nullopt;
    // The message counts from 1, as the game does: index 4 is named level 5.
    return "no level " + std::to_string(level + 1) + " (the catalogue has " + std::to_string(draft.LevelCount()) + ")";
}

}  // namespace

LevelEdits::Command LevelEdits::SetShots(LevelCatalogueDraft& draft, size_t level, uint32_t shots) {
    return Make(draft, "Set shots", [level, shots](LevelCatalogueDraft& d) -> Refusal {
        if (Refusal refused = CheckLevel(d, level)) return refused;
        if (shots < 1) return std::string("a level needs at least one shot");
        // Adds the field when the level left it out, so choosing 10 there still changes the text
        // and is not refused.
        d.Level(level)["bubblesCount"] = shots;
        return std::nullopt;
    });
}

LevelEdits::Command LevelEdits::SetPhases(LevelCatalogueDraft& draft, size_t level,
                                          const std::vector<std::string>& phases) {
    return Make(draft, "Set phases", [level, phases](LevelCatalogueDraft& d) -> Refusal {
        if (Refusal refused = CheckLevel(d, level)) return refused;
        if (phases.empty()) return std::string("a level plays at least one phase");
        for (const std::string& phase : phases) {
            if (phase.empty()) return std::string("a phase without a name");
        }
        d.Level(level)["phasesPrefabs"] = phases;
        return std::nullopt;
    });
}

LevelEdits::Command LevelEdits::MovePhase(LevelCatalogueDraft& draft, size_t level, size_t from, size_t to) {
    return Make(draft, "Move phase", [level, from, to](LevelCatalogueDraft& d) -> Refusal {
        if (Refusal refused = CheckLevel(d, level)) return refused;
        std::vector<std::string> phases = d.Phases(level);
        // Both places must be existing indexes, which also refuses any move in a level without
        // phases.
        if (from >= phases.size() || to >= phases.size())
            return "the level has " + std::to_string(phases.size()) + " phases";
        std::string moved = std::move(phases[from]);
        phases.erase(phases.begin() + static_cast<std::ptrdiff_t>(from));
        // `to` is the place after the removal: moving 0 to 2 in A, B, C leaves B, C and then gives
        // B, C, A. Being below the old size, it is at most the end of the shortened list.
        phases.insert(phases.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
        d.Level(level)["phasesPrefabs"] = phases;
        return std::nullopt;
    });
}

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/GameAssets.h"

class EditorSession;

/// What "play at once" plays: the game's assets as they would load with every draft of the
/// session in place, saved or not, and the level to start.
class DraftPlay {
public:
    struct Prepared {
        GameAssets assets;
        /// The stored levels-finished count that makes the Level scene play the item.
        int32_t levelsFinished = 0;
        /// What is played, for the editor's status line ("LEVEL 4", "phase halo").
        std::string what;
    };

    /// The current item with every open draft in place (a formation is played on a phase of its
    /// own, a phase as a level of its own, a level as the catalogue has it), loaded by the game's
    /// own loader; none, with `why`, when nothing is open or the loader finds a problem that is not
    /// a warning. A formation or phase is played as LEVEL 3, past the two levels with tutorials, so
    /// it plays with the ordinary tuning and no hints.
    static std::optional<Prepared> Prepare(EditorSession& session, std::string& why);

    /// Shots for a formation or phase played on its own: plenty, so a designer can try things.
    static constexpr uint32_t TRIAL_SHOTS = 40;
};

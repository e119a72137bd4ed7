#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AssetProblem.h"
#include "editing/FormationDraft.h"

/// A phase being edited: phases/<name>.json as the file holds it, the placements in file order
/// (/formations/i is placements[i]). Loading an untouched file and writing it again gives the same
/// bytes; ToJson writes the shipped layout, one placement a line.
struct PhaseDraft {
    struct Placement {
        /// The formation file placed ("ring"), or none for a formation written inline.
        std::optional<std::string> formation;
        std::optional<FormationDraft> inlineFormation;
        FormationDraft::Number x, y;  // its origin in the phase's frame; left out: 0
        glm::dvec2 Position() const { return {x.value_or(0.0), y.value_or(0.0)}; }
    };

    std::string name;  // relative to phases/, without ".json"
    std::vector<Placement> placements;
    JsonLayout::Style layout;  // as FormationDraft's

    /// A new phase, placing nothing yet (a save needs at least one placement).
    static PhaseDraft Empty(std::string name);

    /// As FormationDraft::FromJson, for a phase file.
    static PhaseDraft FromJson(std::string_view text, std::string name, const std::string& file,
                               std::vector<AssetProblem>& problems);
    std::string ToJson() const;

    /// The placements that place the formation file `formation`.
    std::vector<size_t> PlacementsOf(std::string_view formation) const;

    /// What a loader problem's pointer is about: placement `index` ("/formations/2", and anything
    /// under it: "/formations/2/inline/bubbles/0" is that inline formation's bubble, whose pointer
    /// inside it is `inner`), or none for the whole phase.
    struct Element {
        std::optional<size_t> placement;
        std::string inner;  // below /formations/i/inline; empty otherwise
    };
    static Element ElementAt(std::string_view pointer);
};

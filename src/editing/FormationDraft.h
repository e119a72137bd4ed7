#pragma once
#include <cstddef>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AssetProblem.h"
#include "data/FormationAsset.h"
#include "editing/JsonLayout.h"
#include "editing/LatticeCell.h"

/// A formation being edited: formations/<name>.json (or a phase's inline formation) as the file
/// holds it. Everything is kept as the file gave it (which optional fields were written, the
/// bubbles' order, the body as written), so that loading an untouched file and writing it again
/// gives the same bytes; ToJson writes the layout of the shipped files, one bubble a line.
/// Change a draft through FormationEdits' commands so that undo sees every change.
struct FormationDraft {
    /// A standard bubble: on the lattice (`cell`) or anywhere (`position`, when `cell` is empty).
    struct Bubble {
        std::optional<LatticeCell> cell;
        glm::dvec2 position{0.0, 0.0};
        int colour = 0;  // into BUBBLE_COLOR_NAMES

        /// Its centre in the formation's frame.
        glm::dvec2 Centre() const;
    };
    /// A field the file may leave out: the value written, or none (the loader's default then).
    using Number = std::optional<double>;
    struct SourceBubble {
        Number x, y;  // from the source's position
        Number radius;
        glm::dvec2 Offset() const { return {x.value_or(0.0), y.value_or(0.0)}; }
        double Radius() const { return radius.value_or(1.0); }
    };
    struct Star {
        Number x, y;  // from the source's position
        Number size;
        glm::dvec2 Offset() const { return {x.value_or(0.0), y.value_or(0.0)}; }
        double Size() const { return size.value_or(1.4); }
    };

    /// Relative to formations/ without ".json" ("caves/ring"); empty for an inline formation.
    std::string name;
    std::vector<Bubble> bubbles;  // in file order: /bubbles/i is bubbles[i]
    bool bubblesWritten = true;   // the file has a "bubbles" field (it may be left out when empty)
    Number sourceX, sourceY;
    std::vector<SourceBubble> sources;  // in file order: /source/bubbles/i
    Star star;
    struct Body {
        std::optional<std::string> type;  // "pinned" or "fixed"
        Number angularDamping;
    };
    /// "body" as written (one line in the file), or none when the file leaves it out.
    std::optional<Body> body;
    /// How the file writes its lines (FromJson finds it; a new file takes the padded one).
    JsonLayout::Style layout;
    /// Cells picked for MirrorSelection and RotateSelection; never written.
    std::vector<LatticeCell> selection;

    /// A source bubble of this radius on a lattice cell touches the six cells around its neighbours
    /// (1.73 away) without overlapping them, as the shipped formations' sources do; one of 1.0 would
    /// overlap its neighbours and reach no cell beyond them.
    static constexpr double LATTICE_SOURCE_RADIUS = 1.2;

    /// A new formation: no bubbles, one source bubble of LATTICE_SOURCE_RADIUS at the origin with
    /// its star.
    static FormationDraft Empty(std::string name);

    /// The draft of a formation file's text; `problems` gets what keeps the text from being one
    /// (bad JSON, an unknown field, a field of the wrong type), each with `file` and its pointer.
    /// The rules between the parts (overlaps, connection) are the loader's, checked at save.
    static FormationDraft FromJson(std::string_view text, std::string name, const std::string& file,
                                   std::vector<AssetProblem>& problems);
    /// The same from a parsed value, for inline formations; pointers start at `pointer`.
    static FormationDraft FromValue(const nlohmann::json& value, std::string name, const std::string& file,
                                    const std::string& pointer, std::vector<AssetProblem>& problems);

    /// The file's text, in today's layout.
    std::string ToJson() const;
    /// The value, for a phase's inline formation.
    nlohmann::ordered_json ToValue() const;

    /// The formation as the game would build it (for drawing what the player gets).
    FormationAsset ToAsset() const;

    glm::dvec2 SourcePosition() const { return {sourceX.value_or(0.0), sourceY.value_or(0.0)}; }

    /// The bubble on `cell`, if any.
    std::optional<size_t> BubbleAt(LatticeCell cell) const;
    /// The first source bubble whose disc holds `point` (formation frame), if any.
    std::optional<size_t> SourceAt(glm::dvec2 point) const;
    /// Whether a bubble on `cell` would overlap a source bubble (the loader's overlap rule, from
    /// data/FormationGeometry).
    bool UnderSource(LatticeCell cell) const;
    /// Whether a bubble on `cell` would overlap a bubble of the draft other than one on `cell`
    /// itself (an off-lattice one, say).
    bool OverlapsBubble(LatticeCell cell) const;

    /// The colour identifiers a designer may pick here: those the formation uses and the next of the
    /// table, as the game's "same colour" aid (editor/TemplateChecks::ColorsAvailable) offers them,
    /// so colours come in table order. Indices into BUBBLE_COLOR_NAMES.
    std::vector<int> ColorsAvailable() const;

    /// What a loader problem's pointer (relative to the formation's root) is about.
    struct Element {
        enum class Kind { Whole, Bubble, SourceBubble, Source, Star, Body };
        Kind kind = Kind::Whole;
        size_t index = 0;  // the bubble or source bubble
        friend bool operator==(const Element&, const Element&) = default;
    };
    /// "/bubbles/3/color" is bubble 3, "/source/bubbles/1" source bubble 1, "/source/star/size" the
    /// star; anything else is the whole formation.
    static Element ElementAt(std::string_view pointer);
    /// Every part a problem of this formation's file is about: the one at its pointer first, then
    /// those its message names ("/source/bubbles/0: overlaps /bubbles/11" is about both).
    static std::vector<Element> ElementsOf(const AssetProblem& problem);
};

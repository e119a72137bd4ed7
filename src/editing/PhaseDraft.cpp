/*
 * Reads a phase file into a list of placements and writes that list back one placement a line.
 * FromJson takes the fields through the reader, which collects problems, and leaves formations
 * written inline to FormationDraft, passing it the same problem list. ToJson rebuilds each
 * placement as an ordered value and lets JsonLayout write it in the spacing found on loading.
 * ElementAt goes the other way, from a problem's pointer back to a placement.
 */
#include "editing/PhaseDraft.h"

#include <charconv>
#include <utility>

#include "data/AssetJsonReader.h"
#include "editing/JsonLayout.h"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;
using Fields = AssetJsonReader::Fields;

// None stands for a field that is absent or that the reader did not accept as a number, so a
// left-out coordinate is told apart from a written 0.
FormationDraft::Number ReadNumber(AssetJsonReader& reader, const Fields& fields, std::string_view key) {
    const Json* value = fields.Get(key);
    if (!value || !reader.Float(*value, fields.PointerOf(key))) return std::nullopt;
    return value->get<double>();
}

// Fields come out in this fixed order, and those without a value are skipped, so a coordinate the
// file left out is not written as 0.
Ordered PlacementValue(const PhaseDraft::Placement& placement) {
    Ordered value = Ordered::object();
    if (placement.formation) value["formation"] = *placement.formation;
    if (placement.inlineFormation) value["inline"] = placement.inlineFormation->ToValue();
    if (placement.x) value["x"] = *placement.x;
    if (placement.y) value["y"] = *placement.y;
    return value;
}

}  // namespace

PhaseDraft PhaseDraft::Empty(std::string name) {
    PhaseDraft draft;
    draft.name = std::move(name);
    return draft;
}

PhaseDraft PhaseDraft::FromJson(std::string_view text, std::string name, const std::string& file,
                                std::vector<AssetProblem>& problems) {
    PhaseDraft draft = Empty(std::move(name));
    AssetJsonReader reader(file, problems);
    const std::optional<AssetJsonReader::Document> document = reader.Parse(text);
    if (!document) return draft;
    draft.layout = JsonLayout::Style::Of(text);
    Fields root(reader, document->get(), "", {"formations"});
    const Json* list = root.Array("formations", 0, "formation", AssetJsonReader::Presence::Required);
    // A null list, from a missing or unusable field, leaves the draft without placements.
    for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string pointer = AssetJsonReader::Child("/formations", i);
        Fields f(reader, &(*list)[i], pointer, {"formation", "inline", "x", "y"});
        if (!f.valid()) continue;
        Placement placement;
        std::string formation;
        if (f.Has("formation") && f.String("formation", formation)) placement.formation = formation;
        if (const Json* written = f.Get("inline")) {
            // The inline formation has no file name, so it is named after the phase and its place
            // in the list: the third one in phase "a" is "a#2".
            placement.inlineFormation = FormationDraft::FromValue(*written, draft.name + "#" + std::to_string(i), file,
                                                                  f.PointerOf("inline"), problems);
        }
        // Equal answers mean both fields are there or neither is. The problem is reported, but the
        // placement is still kept in the draft.
        if (f.Has("formation") == f.Has("inline")) {
            reader.Report(pointer, f.Has("formation") ? "give either \"formation\" or \"inline\", not both"
                                                      : "missing the formation: give \"formation\" (a file name) or "
                                                        "\"inline\" (a formation written out)");
        }
        placement.x = ReadNumber(reader, f, "x");
        placement.y = ReadNumber(reader, f, "y");
        draft.placements.push_back(std::move(placement));
    }
    return draft;
}

std::string PhaseDraft::ToJson() const {
    if (placements.empty()) return "{\n  \"formations\": []\n}\n";
    std::string text = "{\n  \"formations\": [\n";
    for (size_t i = 0; i < placements.size(); ++i) {
        text += "    " + JsonLayout::Inline(PlacementValue(placements[i]), layout) +
                (i + 1 < placements.size() ? ",\n" : "\n");
    }
    return text + "  ]\n}\n";
}

// A placement with an inline formation has no file name, and an empty optional never equals a
// name, so it is not found here.
std::vector<size_t> PhaseDraft::PlacementsOf(std::string_view formation) const {
    std::vector<size_t> found;
    for (size_t i = 0; i < placements.size(); ++i) {
        if (placements[i].formation == formation) found.push_back(i);
    }
    return found;
}

// "/formations/2/inline/bubbles/0" gives placement 2 with inner "/bubbles/0"; "/formations/2/x"
// gives placement 2 with inner empty.
PhaseDraft::Element PhaseDraft::ElementAt(std::string_view pointer) {
    constexpr std::string_view prefix = "/formations/";
    if (pointer.substr(0, prefix.size()) != prefix) return {};
    const std::string_view rest = pointer.substr(prefix.size());
    size_t index = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), index);
    if (error != std::errc() || end == rest.data()) return {};
    const std::string_view after(end, static_cast<size_t>(rest.data() + rest.size() - end));
    // The number must be the whole path step, so "/formations/2x" names no placement.
    if (!after.empty() && after.front() != '/') return {};
    Element element{index, {}};
    constexpr std::string_view inlinePrefix = "/inline";
    if (after.substr(0, inlinePrefix.size()) == inlinePrefix)
        element.inner = std::string(after.substr(inlinePrefix.size()));
    return element;
}

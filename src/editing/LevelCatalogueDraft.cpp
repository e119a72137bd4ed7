/*
 * Holds the level catalogue as one ordered JSON tree and answers questions about it by looking
 * into that tree. FromJson checks the shape of the fields the other methods use, then hands the
 * tree and its spacing to the draft; ToJson writes them back. Two lists share one run of level
 * numbers, split at InitialCount, and Level and Pointer both translate a number by that split.
 * Nothing is cached, so a change made through Level shows in the next query.
 */
#include "editing/LevelCatalogueDraft.h"

#include <algorithm>

#include "data/AssetJsonReader.h"
#include "editing/JsonLayout.h"

namespace {

using Ordered = nlohmann::ordered_json;

// A missing or mistyped list reads as empty. The fallback is static because the caller receives a
// reference that must outlive the call.
const Ordered& List(const Ordered& root, const char* key) {
    static const Ordered empty = Ordered::array();
    const auto it = root.find(key);
    return it != root.end() && it->is_array() ? *it : empty;
}

/// The byte order mark the loader skips; the ordered reading needs it gone too.
std::string_view WithoutMark(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

}  // namespace

// Every early return gives back a draft whose root is still an empty object, since root and layout
// are filled in only after the last check. Such a draft has no levels.
LevelCatalogueDraft LevelCatalogueDraft::FromJson(std::string_view text, const std::string& file,
                                                  std::vector<AssetProblem>& problems) {
    LevelCatalogueDraft draft;
    AssetJsonReader reader(file, problems);
    // The strict reading names bad JSON with its line and column and a field given twice; the
    // ordered one keeps the fields in file order for writing back.
    const std::optional<AssetJsonReader::Document> document = reader.Parse(text);
    if (!document) return draft;
    // The false turns exceptions off: text that fails to parse gives a discarded value, which the
    // is_object check below also catches.
    Ordered root = Ordered::parse(WithoutMark(text), nullptr, false);
    if (!root.is_object()) {
        reader.Report("", "expected an object, found " + AssetJsonReader::Describe(*document->get()));
        return draft;
    }
    // Either list may be left out, but one that is present must be an array of objects, because
    // Level and the queries index into it and look up fields by name.
    for (const char* key : {"initialLevels", "mainRotation"}) {
        const auto list = root.find(key);
        if (list == root.end()) continue;
        if (!list->is_array()) {
            reader.Array(*document->get()->find(key), std::string("/") + key);
            return draft;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string pointer = AssetJsonReader::Child(std::string("/") + key, i);
            const Ordered& level = (*list)[i];
            if (!level.is_object()) {
                reader.Report(pointer,
                              "expected an object, found " + AssetJsonReader::Describe(document->get()->at(key).at(i)));
                return draft;
            }
            const auto shots = level.find("bubblesCount");
            // 12 passes; -1, 12.0 and "12" do not. A level without the field passes too, and Shots
            // then answers 10.
            if (shots != level.end() && !shots->is_number_unsigned()) {
                reader.Report(pointer + "/bubblesCount", "expected a whole number of shots, found " + shots->dump());
                return draft;
            }
            const auto phases = level.find("phasesPrefabs");
            // An empty list passes here, as all_of is true when there is nothing to test.
            if (phases != level.end() &&
                (!phases->is_array() || !std::all_of(phases->begin(), phases->end(),
                                                     [](const Ordered& phase) { return phase.is_string(); }))) {
                reader.Report(pointer + "/phasesPrefabs", "expected a list of phase names, found " + phases->dump());
                return draft;
            }
        }
    }
    draft.root = std::move(root);
    draft.layout = JsonLayout::Style::Of(text);
    return draft;
}

// Top-level order is whatever root holds, so fields this editor does not know are written in their
// place. An empty list stays on the line of its field as [].
std::string LevelCatalogueDraft::ToJson() const {
    // Every list one entry a line, everything else on the line of its field.
    std::string text = "{\n";
    size_t field = 0;
    for (const auto& [key, value] : root.items()) {
        text += "  " + Ordered(key).dump() + ": ";
        if (value.is_array() && !value.empty()) {
            text += "[\n";
            for (size_t i = 0; i < value.size(); ++i)
                text += "    " + JsonLayout::Inline(value[i], layout) + (i + 1 < value.size() ? ",\n" : "\n");
            text += "  ]";
        } else {
            text += JsonLayout::Inline(value, layout);
        }
        // The count goes up before the comparison, so with three fields the first two get a comma
        // and the last does not.
        text += ++field < root.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

size_t LevelCatalogueDraft::InitialCount() const { return List(root, "initialLevels").size(); }
size_t LevelCatalogueDraft::LevelCount() const { return InitialCount() + List(root, "mainRotation").size(); }

// With 3 initial levels, level 2 is the last of them and level 4 is entry 1 of mainRotation. A
// level past the end makes at() throw.
const nlohmann::ordered_json& LevelCatalogueDraft::Level(size_t level) const {
    const size_t initial = InitialCount();
    return level < initial ? root.at("initialLevels").at(level) : root.at("mainRotation").at(level - initial);
}

// The reference points into root, so writing through it changes what ToJson gives.
nlohmann::ordered_json& LevelCatalogueDraft::Level(size_t level) {
    const size_t initial = InitialCount();
    return level < initial ? root.at("initialLevels").at(level) : root.at("mainRotation").at(level - initial);
}

std::string LevelCatalogueDraft::Pointer(size_t level) const {
    const size_t initial = InitialCount();
    return level < initial ? "/initialLevels/" + std::to_string(level)
                           : "/mainRotation/" + std::to_string(level - initial);
}

// The type is tested again here because root is public and can be changed after FromJson has
// checked it.
uint32_t LevelCatalogueDraft::Shots(size_t level) const {
    const Ordered& entry = Level(level);
    const auto shots = entry.find("bubblesCount");
    return shots != entry.end() && shots->is_number_unsigned() ? shots->get<uint32_t>() : 10;
}

std::vector<std::string> LevelCatalogueDraft::Phases(size_t level) const {
    std::vector<std::string> phases;
    const Ordered& entry = Level(level);
    const auto list = entry.find("phasesPrefabs");
    if (list == entry.end() || !list->is_array()) return phases;
    for (const Ordered& phase : *list) {
        if (phase.is_string()) phases.push_back(phase.get<std::string>());
    }
    return phases;
}

// Phases are searched per level and the level is added once, even when it plays the phase twice.
std::vector<size_t> LevelCatalogueDraft::LevelsWith(std::string_view phase) const {
    std::vector<size_t> levels;
    for (size_t level = 0; level < LevelCount(); ++level) {
        const std::vector<std::string> phases = Phases(level);
        if (std::find(phases.begin(), phases.end(), phase) != phases.end()) levels.push_back(level);
    }
    return levels;
}

std::optional<size_t> LevelCatalogueDraft::LevelAt(std::string_view pointer) const {
    for (size_t level = 0; level < LevelCount(); ++level) {
        const std::string prefix = Pointer(level);
        // The prefix must end the pointer or be followed by a slash; otherwise "/initialLevels/12"
        // would be taken for level "/initialLevels/1".
        if (pointer.substr(0, prefix.size()) == prefix &&
            (pointer.size() == prefix.size() || pointer[prefix.size()] == '/'))
            return level;
    }
    return std::nullopt;
}

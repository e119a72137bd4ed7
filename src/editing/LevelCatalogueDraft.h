#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AssetProblem.h"
#include "editing/JsonLayout.h"

/// levels/Levels.json being edited. Each level and forced order is kept as the file wrote it
/// (fields, their order, any field this editor does not know), so loading an untouched file and
/// writing it again gives the same bytes; ToJson writes the shipped layout, one entry a line.
/// Levels are counted as the game counts them: 0 is LEVEL 1, the initial levels first, then the
/// rotation.
struct LevelCatalogueDraft {
    /// The whole file, its fields in file order: "forcedBubblesLevels", "initialLevels",
    /// "mainRotation" and whatever else it holds.
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    JsonLayout::Style layout;  // as FormationDraft's

    /// As FormationDraft::FromJson, for the catalogue.
    static LevelCatalogueDraft FromJson(std::string_view text, const std::string& file,
                                        std::vector<AssetProblem>& problems);
    std::string ToJson() const;

    size_t InitialCount() const;
    size_t LevelCount() const;
    /// Level `level` (0 is LEVEL 1), which must exist.
    const nlohmann::ordered_json& Level(size_t level) const;
    nlohmann::ordered_json& Level(size_t level);
    /// "/initialLevels/2" or "/mainRotation/0".
    std::string Pointer(size_t level) const;

    /// Its shots (bubblesCount; 10 when left out) and its phases, bottom first.
    uint32_t Shots(size_t level) const;
    std::vector<std::string> Phases(size_t level) const;

    /// The levels whose phases include `phase`, each once.
    std::vector<size_t> LevelsWith(std::string_view phase) const;

    /// The level a loader problem's pointer is about ("/mainRotation/3/phasesPrefabs/1" is the
    /// fourth rotation level), or none (a forced order, the whole file).
    std::optional<size_t> LevelAt(std::string_view pointer) const;
};

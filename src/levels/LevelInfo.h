#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BubbleData.h"
#include "data/StarThresholds.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"

class ForcedBubblesLevelInfo;
class LevelPhase;

/// One level of the catalogue: its phase templates, bottom one first, and its shots. The run-time
/// fields are rewritten on the catalogue's record each time the level starts; a rotation level is
/// reused under several level numbers.
class LevelInfo {
public:
    LevelInfo() = default;
    LevelInfo(uint32_t bubblesCount, std::vector<engine::Ref<engine::SceneObject>> phasesPrefabs,
              std::optional<StarThresholds> starThresholds = std::nullopt)
        : bubblesCount(bubblesCount), phasesPrefabs(std::move(phasesPrefabs)), starThresholds(starThresholds) {}

    /// Prepares the run-time fields for level number `levelAsInt`.
    void Initialize(int32_t levelAsInt, const ForcedBubblesLevelInfo* forcedBubbles);

    /// One shot per forced colour when the level has a forced order, else the authored count.
    uint32_t BubblesCount() const;
    /// The authored thresholds, else the rule for the shots this level is played with.
    StarThresholds Thresholds() const;
    /// The LevelPhase of each phase template, in order (reading spawns nothing).
    std::vector<LevelPhase*> PhasesPrefabs() const;

    uint32_t bubblesCount = 10;
    std::vector<engine::Ref<engine::SceneObject>> phasesPrefabs;
    std::optional<StarThresholds> starThresholds;

    // Run time
    std::string levelTitleForInspector;
    int32_t LevelAsInt = 1;
    std::vector<engine::Color> ForcedShooterBubbles;
    /// Each colour identifier of the level once, in order of first appearance in the templates.
    std::vector<engine::Color> DistinctStartingColors;
    /// Element i is the colour asset given to identifier i of DistinctStartingColors this attempt.
    std::vector<std::shared_ptr<const BubbleData>> FinalDistinctDatas;
};

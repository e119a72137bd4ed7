#include "levels/LevelsData.h"

#include <algorithm>
#include <limits>

#include "data/GameData.h"
#include "data/LevelCatalogueAsset.h"

LevelInfo& LevelsData::GetLevelInfo() {
    // A hand-edited store may hold the largest count there is; its level number must still fit.
    const int32_t progress = std::min(GameData::LevelsFinished(), std::numeric_limits<int32_t>::max() - 1);
    // A replay never goes past the progress, which an editing tool may have lowered since.
    const int32_t finished = _replayLevel && *_replayLevel >= 1 ? std::min(*_replayLevel - 1, progress) : progress;
    const int32_t level = finished + 1;
    LevelInfo* chosen = &initialLevels.front();
    const size_t initialCount = initialLevels.size();
    if (static_cast<int64_t>(level) <= static_cast<int64_t>(initialCount)) {
        chosen = &initialLevels[static_cast<size_t>(finished)];
    } else if (!mainRotation.empty()) {
        chosen = &mainRotation[(static_cast<size_t>(finished) - initialCount) % mainRotation.size()];
    }

    const ForcedBubblesLevelInfo* forced = nullptr;
    for (const auto& entry : forcedBubblesLevels)
        if (static_cast<int64_t>(entry.LevelToForce()) == static_cast<int64_t>(level)) {
            forced = &entry;
            break;
        }
    chosen->Initialize(level, forced);
    return *chosen;
}

std::string LevelsData::LevelLabel(size_t levelNumber) { return LevelCatalogueAsset::Label(levelNumber); }

void LevelsData::RefreshLabels() {
    for (size_t i = 0; i < initialLevels.size(); ++i) initialLevels[i].levelTitleForInspector = LevelLabel(i + 1);
    for (size_t i = 0; i < mainRotation.size(); ++i)
        mainRotation[i].levelTitleForInspector = LevelLabel(initialLevels.size() + i + 1);
}

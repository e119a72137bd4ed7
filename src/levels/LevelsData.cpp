#include "levels/LevelsData.h"

#include "data/GameData.h"

LevelInfo& LevelsData::GetLevelInfo() {
    const int32_t finished = GameData::LevelsFinished();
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

std::string LevelsData::LevelLabel(size_t position, bool inRotation, size_t initialCount) {
    return "LEVEL " + std::to_string((inRotation ? initialCount : 0) + position + 1);
}

void LevelsData::RefreshLabels() {
    for (size_t i = 0; i < initialLevels.size(); ++i)
        initialLevels[i].levelTitleForInspector = LevelLabel(i, false, initialLevels.size());
    for (size_t i = 0; i < mainRotation.size(); ++i)
        mainRotation[i].levelTitleForInspector = LevelLabel(i, true, initialLevels.size());
}

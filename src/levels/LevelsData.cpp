#include "levels/LevelsData.h"

#include <algorithm>
#include <limits>

#include "data/GameData.h"
#include "data/LevelCatalogueAsset.h"
#include "platform/Random.h"

LevelInfo& LevelsData::GetLevelInfo() {
    // A hand-edited store may hold the largest count there is; its level number must still fit.
    const int32_t progress = std::min(GameData::LevelsFinished(), std::numeric_limits<int32_t>::max() - 1);
    // A replay never goes past the progress, which an editing tool may have lowered since.
    const int32_t finished = _replayLevel && *_replayLevel >= 1 ? std::min(*_replayLevel - 1, progress) : progress;
    const int32_t level = finished + 1;
    const size_t initialCount = initialLevels.size();
    const size_t played =
        LevelCatalogueAsset::PlayedLevel(static_cast<size_t>(level), initialCount, mainRotation.size());
    LevelInfo& chosen = played <= initialCount ? initialLevels[played - 1] : mainRotation[played - initialCount - 1];

    // A level played again under a later number draws its own colours, bombs and shooter order:
    // the cycle's number is stirred into the shared generator, so a seeded run of level 61 is not
    // level 41 once more, and the same seed still replays level 61 exactly.
    if (static_cast<size_t>(level) > initialCount + mainRotation.size()) {
        const auto draw = static_cast<uint32_t>(engine::Random::Range(0, std::numeric_limits<int>::max()));
        engine::Random::InitState(draw ^ (static_cast<uint32_t>(level) * 0x9E3779B9u));
    }

    const ForcedBubblesLevelInfo* forced = nullptr;
    for (const auto& entry : forcedBubblesLevels)
        if (static_cast<int64_t>(entry.LevelToForce()) == static_cast<int64_t>(level)) {
            forced = &entry;
            break;
        }
    chosen.Initialize(level, forced);
    return chosen;
}

std::string LevelsData::LevelLabel(size_t levelNumber) { return LevelCatalogueAsset::Label(levelNumber); }

void LevelsData::RefreshLabels() {
    for (size_t i = 0; i < initialLevels.size(); ++i) initialLevels[i].levelTitleForInspector = LevelLabel(i + 1);
    for (size_t i = 0; i < mainRotation.size(); ++i)
        mainRotation[i].levelTitleForInspector = LevelLabel(initialLevels.size() + i + 1);
}

#include "levels/LevelInfo.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "levels/ForcedBubblesLevelInfo.h"
#include "levels/LevelPhase.h"

void LevelInfo::Initialize(int32_t levelAsInt, const ForcedBubblesLevelInfo* forcedBubbles) {
    LevelAsInt = levelAsInt;

    // Read from the templates, before anything is spawned.
    DistinctStartingColors.clear();
    for (LevelPhase* phase : PhasesPrefabs()) {
        if (!phase) continue;
        for (BubbleFormation* formation : phase->BubbleFormations())
            for (Bubble* bubble : formation->RemainingBubbles()) {
                const engine::Color id = bubble->StartingColorID();
                if (std::find(DistinctStartingColors.begin(), DistinctStartingColors.end(), id) ==
                    DistinctStartingColors.end())
                    DistinctStartingColors.push_back(id);
            }
    }

    // Set afresh every time: a rotation record is played under several level numbers, and only the
    // number named in the forced entry gets its order (and with it its shot count and no bombs).
    ForcedShooterBubbles = forcedBubbles ? forcedBubbles->bubblesOrder : std::vector<engine::Color>{};
}

uint32_t LevelInfo::BubblesCount() const {
    return ForcedShooterBubbles.empty() ? bubblesCount : static_cast<uint32_t>(ForcedShooterBubbles.size());
}

StarThresholds LevelInfo::Thresholds() const {
    return starThresholds ? *starThresholds : StarThresholds::ForShots(BubblesCount());
}

std::vector<LevelPhase*> LevelInfo::PhasesPrefabs() const {
    std::vector<LevelPhase*> phases;
    phases.reserve(phasesPrefabs.size());
    for (const auto& prefab : phasesPrefabs) phases.push_back(prefab ? prefab->GetComponent<LevelPhase>() : nullptr);
    return phases;
}

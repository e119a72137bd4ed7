#pragma once
#include <memory>
#include <vector>

#include "data/BubbleSetData.h"
#include "data/ConfigData.h"
#include "data/GameAssets.h"
#include "data/PrefabsData.h"
#include "data/SoundsAsset.h"
#include "levels/LevelsData.h"
#include "platform/core/Engine.h"

namespace scenes {

/// Everything the game plays with, built once at start-up from the loaded asset files: the tuning,
/// the colours, the level catalogue with its phase templates, and the template catalogue. The
/// templates live in the engine outside every scene, so they outlive scene loads.
class GameContent {
public:
    /// Builds the templates into `engine`. `assets` must have loaded without problems.
    static GameContent Build(engine::Engine& engine, const GameAssets& assets);

    std::shared_ptr<LevelsData> levels;
    std::shared_ptr<const PrefabsData> prefabs;
    std::shared_ptr<const ConfigData> config;
    std::shared_ptr<const ConfigData> tutorialConfig;
    std::shared_ptr<const BubbleSetData> bubbleSet;
    std::shared_ptr<const SoundsAsset> sounds;
    /// What the "Level" scene's tutorials initializer spawns, in order.
    std::vector<engine::Ref<engine::SceneObject>> tutorialPrefabs;
    /// A marker circle of the level's progress bar.
    engine::Ref<engine::SceneObject> progressCirclePrefab;
    /// The level backgrounds, in the order levels take them.
    std::vector<engine::Ref<engine::SceneObject>> backgroundPrefabs;
};

}  // namespace scenes

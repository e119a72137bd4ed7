/*
 * Picks the shipped level with the most bubbles, among all levels or those on one background, and
 * runs it until it has settled, ready to be timed. The constructor sets up the store, assets and
 * scenes before choosing; a failure on the way fills _error and returns before the level is
 * loaded, so callers check error() first. LargestFormation instead searches whatever scene the
 * given engine is running.
 */
#include "HeaviestLevel.h"

#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "data/GameData.h"
#include "levels/LevelInfo.h"
#include "levels/LevelPhase.h"
#include "levels/LevelsData.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Graphics.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "presentation/BackgroundSpawner.h"
#include "scenes/Scenes.h"

namespace {

// Counts on the phase prefabs, so levels can be compared without loading any of them.
size_t BubblesIn(const LevelInfo& level) {
    size_t count = 0;
    for (LevelPhase* phase : level.PhasesPrefabs()) count += phase->GetComponentsInChildren<Bubble>().size();
    return count;
}

}  // namespace

HeaviestLevel::HeaviestLevel(const std::string& purpose, int background)
    : _folder(std::filesystem::temp_directory_path() / ("bubbles-bench-" + purpose)),
      _engine(std::make_unique<engine::Engine>()) {
    std::filesystem::create_directories(_folder);
    _engine->SetStore(std::make_unique<engine::KeyValueStore>(_folder));
    // Benchmarks that time drawing turn it back on themselves; the rest measure only the game's
    // own work.
    _engine->Service<engine::Graphics>().SetDrawingEnabled(false);
    GameAssets assets;
    if (AssetLoader::ErrorCount(AssetLoader::Load(engine::AssetFolder::Default(), assets)) > 0) {
        _error = "the shipped assets do not load";
        return;
    }
    _content = scenes::GameContent::Build(*_engine, assets);
    scenes::RegisterScenes(*_engine, _content);

    // Levels are numbered through the initial levels, then the rotation.
    std::vector<const LevelInfo*> levels;
    for (const auto& level : _content.levels->initialLevels) levels.push_back(&level);
    for (const auto& level : _content.levels->mainRotation) levels.push_back(&level);
    // A negative background accepts every level. Level numbers start at 1, so index 0 is asked
    // about as level 1.
    auto wanted = [&](size_t i) {
        return background < 0 ||
               BackgroundSpawner::BackgroundIndex(static_cast<int>(i + 1), _content.config->ChangeBackgroundEvery(),
                                                  static_cast<int>(_content.backgroundPrefabs.size())) == background;
    };
    // The list's size stands for "none found yet"; the strict comparison below keeps the earliest
    // level on a tie.
    size_t heaviest = levels.size();
    for (size_t i = 0; i < levels.size(); ++i)
        if (wanted(i) && (heaviest == levels.size() || BubblesIn(*levels[i]) > BubblesIn(*levels[heaviest])))
            heaviest = i;
    if (heaviest == levels.size()) {
        _error = "no shipped level is drawn on background " + std::to_string(background);
        return;
    }
    _levelNumber = static_cast<int>(heaviest + 1);
    _bubbles = BubblesIn(*levels[heaviest]);
    // The index equals the count of levels before it: index 7 is level 8, with 7 finished.
    GameData::SetLevelsFinished(static_cast<int32_t>(heaviest));
    _engine->LoadSceneNow(1);
    // 300 frames of 1/60 s play five seconds of game time.
    for (int i = 0; i < 300; ++i) _engine->Frame(1.0f / 60.0f);
}

HeaviestLevel::~HeaviestLevel() {
    _engine.reset();  // the store closes before its folder goes
    std::filesystem::remove_all(_folder);
}

BubbleFormation* LargestFormation(engine::Engine& engine) {
    BubbleFormation* largest = nullptr;
    size_t most = 0;
    for (BubbleFormation* formation : engine.FindObjectsOfType<BubbleFormation>()) {
        const size_t bubbles = formation->RemainingBubbles().size();
        // Since most starts at 0, a formation with no bubbles left is never chosen, and ties keep
        // the first found.
        if (formation->Source() && bubbles > most) {
            largest = formation;
            most = bubbles;
        }
    }
    return largest;
}

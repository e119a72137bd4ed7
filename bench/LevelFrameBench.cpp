// One frame of the game's own work (everything but rasterising) in the heaviest shipped level,
// once its formations have turned in: the frame budget is 16.7 ms on a phone, and the game's
// share should stay well under 1 ms here.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bubbles/Bubble.h"
#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "data/GameData.h"
#include "levels/LevelInfo.h"
#include "levels/LevelPhase.h"
#include "levels/LevelsData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Graphics.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

namespace {

size_t BubblesIn(const LevelInfo& level) {
    size_t count = 0;
    for (LevelPhase* phase : level.PhasesPrefabs()) count += phase->GetComponentsInChildren<Bubble>().size();
    return count;
}

void BM_FrameOfTheHeaviestLevel(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "bubbles-bench-frame";
    std::filesystem::create_directories(folder);
    {
        engine::Engine engine;
        engine.SetStore(std::make_unique<engine::KeyValueStore>(folder));
        engine.Service<engine::Graphics>().SetDrawingEnabled(false);
        GameAssets assets;
        if (AssetLoader::ErrorCount(AssetLoader::Load(engine::AssetFolder::Default(), assets)) > 0) {
            state.SkipWithError("the shipped assets do not load");
            return;
        }
        const scenes::GameContent content = scenes::GameContent::Build(engine, assets);
        scenes::RegisterScenes(engine, content);

        // Levels are numbered through the initial levels, then the rotation.
        std::vector<const LevelInfo*> levels;
        for (const auto& level : content.levels->initialLevels) levels.push_back(&level);
        for (const auto& level : content.levels->mainRotation) levels.push_back(&level);
        size_t heaviest = 0;
        for (size_t i = 1; i < levels.size(); ++i)
            if (BubblesIn(*levels[i]) > BubblesIn(*levels[heaviest])) heaviest = i;
        GameData::SetLevelsFinished(static_cast<int32_t>(heaviest));
        engine.LoadSceneNow(1);
        for (int i = 0; i < 300; ++i) engine.Frame(1.0f / 60.0f);  // the glide and the entry turn are over

        for (auto _ : state) engine.Frame(1.0f / 60.0f);
        state.counters["level"] = static_cast<double>(heaviest + 1);
        state.counters["bubbles"] = static_cast<double>(BubblesIn(*levels[heaviest]));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameOfTheHeaviestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

// The aim line's projection as it runs every frame while the player aims: three casts (the
// straight shot and two wall rebounds) in the heaviest shipped level, once its formations have
// turned in. It should cost a few microseconds of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bubbles/Bubble.h"
#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "data/GameData.h"
#include "game/GameManager.h"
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
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "shooter/BubbleShooterProjectionLine.h"

namespace {

size_t BubblesIn(const LevelInfo& level) {
    size_t count = 0;
    for (LevelPhase* phase : level.PhasesPrefabs()) count += phase->GetComponentsInChildren<Bubble>().size();
    return count;
}

void BM_ProjectionWithTwoRebounds(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "bubbles-bench-projection";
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

        BubbleShooter* shooter = GameManager::Instance ? GameManager::Instance->Shooter() : nullptr;
        const auto* line = shooter ? shooter->GetComponent<BubbleShooterProjectionLine>() : nullptr;
        IProjectile* projectile = shooter && shooter->Magazine() ? shooter->Magazine()->TopBubble() : nullptr;
        if (!line || !projectile) {
            state.SkipWithError("the level has no shooter with an aim line and a loaded projectile");
            return;
        }
        const glm::vec2 origin(shooter->Magazine()->transform().position());

        // The first aim up from the right whose line has four points: a cast ends the line on
        // anything a bubble sticks to, so its first two met walls.
        glm::vec2 direction(0.0f);
        for (float degrees = 10.0f; degrees < 90.0f && direction == glm::vec2(0.0f); degrees += 0.5f) {
            const glm::vec2 d(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
            const auto projection = BubbleShooterProjectionLine::GetProjection(origin, d, projectile,
                                                                               line->MaxBounces(), line->LayerMask());
            if (projection.points.size() == 4) direction = d;
        }
        if (direction == glm::vec2(0.0f)) {
            state.SkipWithError("no aim rebounds twice in this level");
            return;
        }

        size_t points = 0;
        for (auto _ : state) {
            const auto projection = BubbleShooterProjectionLine::GetProjection(origin, direction, projectile,
                                                                               line->MaxBounces(), line->LayerMask());
            points = projection.points.size();
            benchmark::DoNotOptimize(projection.target);
        }
        state.counters["level"] = static_cast<double>(heaviest + 1);
        state.counters["bubbles"] = static_cast<double>(BubblesIn(*levels[heaviest]));
        state.counters["points"] = static_cast<double>(points);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProjectionWithTwoRebounds)->Unit(benchmark::kMicrosecond);

}  // namespace

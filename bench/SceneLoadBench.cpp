// Loading the "Level" scene again in the middle of play (a restart, the next level) on the heaviest
// shipped level, drawing at 540 x 960 with the software renderer: the frame that loads it and the
// first frame of the new scene, which starts everything in it. Either one longer than 50 ms is a
// hitch a player sees. Each row ends with its share of that budget and whether it is over.
#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "HeaviestLevel.h"
#include "data/GameData.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Graphics.h"

namespace {

constexpr double BUDGET_MS = 50.0;

double FrameMilliseconds(engine::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(1.0f / 60.0f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneLoadInPlay(benchmark::State& state) {
    HeaviestLevel level("scene-load");
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    level.engine().Service<engine::Graphics>().SetDrawingEnabled(true);
    level.engine().Frame(1.0f / 60.0f);
    auto& graphics = level.engine().Service<engine::Graphics>();
    double loading = 0, starting = 0, worst = 0;
    int redrawn = 0;
    for (auto _ : state) {
        // As after a win: the gems credited at the end are written while the next level loads.
        GameData::SetTotalPlayerCurrency(GameData::TotalPlayerCurrency() + 1);
        engine::SceneManager::LoadScene(1);
        const double load = FrameMilliseconds(level.engine());
        redrawn += graphics.stats().stillDrawn;
        const double start = FrameMilliseconds(level.engine());
        redrawn += graphics.stats().stillDrawn;
        loading += load;
        starting += start;
        worst = std::max({worst, load, start});
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = loading / n;
    state.counters["first_frame_ms"] = starting / n;
    state.counters["worst_ms"] = worst;
    // The backdrop pictures drawn again over both frames: none when the level's backdrop is alike.
    state.counters["still_redrawn"] = redrawn / n;
    state.counters["budget_%"] = 100.0 * std::max(loading, starting) / n / BUDGET_MS;
    state.SetLabel(std::string(std::max(loading, starting) / n <= BUDGET_MS ? "within " : "OVER ") + "50 ms");
}
BENCHMARK(BM_SceneLoadInPlay)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

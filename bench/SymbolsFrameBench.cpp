// A drawn frame of the heaviest shipped level on its first background, at 540 x 960 with the
// software renderer, with the colour symbols off (as a new player has them) and on: what a symbol
// on every bubble costs. Against the same 3 ms a phone-sized frame has in the background bench.
#include <chrono>

#include <benchmark/benchmark.h>

#include "HeaviestLevel.h"
#include "data/GameData.h"
#include "platform/render/Graphics.h"

namespace {

void BM_DrawnFrameWithSymbols(benchmark::State& state) {
    HeaviestLevel level("symbols", 0);
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    auto& graphics = level.engine().Service<engine::Graphics>();
    graphics.SetDrawingEnabled(true);
    level.engine().Frame(1.0f / 60.0f);
    GameData::SetSymbolsSetting(state.range(0) != 0);
    level.engine().Frame(1.0f / 60.0f);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.engine().Frame(1.0f / 60.0f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms"] = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["bubbles"] = static_cast<double>(level.bubbles());
}
BENCHMARK(BM_DrawnFrameWithSymbols)->ArgNames({"symbols"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

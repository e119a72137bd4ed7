// One frame of the game's own work (everything but rasterising) in the heaviest shipped level,
// once its formations have turned in: the frame budget is 16.7 ms on a phone, and the game's
// share should stay well under 1 ms here.
#include <benchmark/benchmark.h>

#include "HeaviestLevel.h"

namespace {

void BM_FrameOfTheHeaviestLevel(benchmark::State& state) {
    HeaviestLevel level("frame");
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    for (auto _ : state) level.engine().Frame(1.0f / 60.0f);
    state.counters["level"] = static_cast<double>(level.levelNumber());
    state.counters["bubbles"] = static_cast<double>(level.bubbles());
    state.counters["budget_ms"] = 1.0;  // the game's share of a frame, drawing aside
}
BENCHMARK(BM_FrameOfTheHeaviestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

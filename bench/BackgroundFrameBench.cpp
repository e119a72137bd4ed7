// A drawn frame of the heaviest shipped level on each background, at 540 x 960 with the software
// renderer on one core: a phone is taken as about four times slower than this machine, so a frame
// here has 3 ms to fit the phone's budget. "baked=0" draws the backdrop's still pieces every frame,
// as the game did before they were drawn once and copied: the figure the copy is measured against;
// "own_fill=0" lets SDL fill the untextured triangles, as it did before Graphics filled them itself.
// The rows drawn as the game draws end with whether they are within the budget, and the summary at
// the end of the run lists them against it.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "HeaviestLevel.h"
#include "platform/render/Graphics.h"

namespace {

constexpr double BUDGET_MS = 3.0;
const char* const BACKGROUNDS[] = {"Twilight", "Deep Sea", "Violet Dusk", "Ember Night"};

void BM_DrawnFrameOnBackground(benchmark::State& state) {
    const int background = static_cast<int>(state.range(0));
    HeaviestLevel level("background-" + std::to_string(background), background);
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    auto& graphics = level.engine().Service<engine::Graphics>();
    graphics.SetDrawingEnabled(true);
    graphics.bakeStill = state.range(1) != 0;
    graphics.ownFill = state.range(2) != 0;
    level.engine().Frame(1.0f / 60.0f);  // the still pictures are drawn here, once
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.engine().Frame(1.0f / 60.0f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["level"] = level.levelNumber();
    // The rows drawn as the game draws carry the budget; the others are for comparison.
    const bool asShipped = graphics.bakeStill && graphics.ownFill;
    if (asShipped) state.counters["budget_ms"] = BUDGET_MS;
    state.SetLabel(std::string(BACKGROUNDS[background]) +
                   (asShipped ? (ms <= BUDGET_MS ? ": within 3 ms" : ": OVER 3 ms") : ": for comparison"));
}
BENCHMARK(BM_DrawnFrameOnBackground)
    ->ArgNames({"background", "baked", "own_fill"})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Args({2, 1, 1})
    ->Args({3, 1, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({3, 1, 0})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({3, 0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The heaviest burst of store writes in play: the heaviest shipped level's largest formation loses
// its source, and every bubble it pops credits gems in the same frame. Measured with the player's
// store on disk (in a temp folder) and without a store; the difference is what the store costs the
// frame that pays the gems.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "HeaviestLevel.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "data/GameData.h"
#include "platform/storage/KeyValueStore.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
// Frames of the level before the burst, so the formations have settled (as HeaviestLevel leaves them).
constexpr int SettleFrames = 300;

struct BurstResult {
    double seconds = 0.0;
    size_t bubbles = 0;
    int32_t gems = 0;  // credited, as the store saw it
};

// One burst, timed from the source's loss to the end of the frame that takes the formation away;
// then a fresh copy of the same level for the next one, outside the measured time.
std::optional<BurstResult> OneBurst(engine::Engine& engine, bool withStore, const std::filesystem::path& folder) {
    BubbleFormation* formation = LargestFormation(engine);
    if (!formation) return std::nullopt;
    BurstResult result;
    result.bubbles = formation->RemainingBubbles().size();
    const int32_t gemsBefore = GameData::TotalPlayerCurrency();
    if (!withStore) engine.SetStore(nullptr);

    const auto start = std::chrono::steady_clock::now();
    formation->Source()->DestroyParentFormation();
    engine.Frame(FrameSeconds);  // the formation goes at the end of this frame, raising OnSourceDestroyed
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (withStore) result.gems = GameData::TotalPlayerCurrency() - gemsBefore;
    // The level is chosen from the stored progress, so even the run without a store needs one to
    // reload the same level: it is opened again here.
    if (!withStore) engine.SetStore(std::make_unique<engine::KeyValueStore>(folder));
    engine.LoadSceneNow(1);
    for (int i = 0; i < SettleFrames; ++i) engine.Frame(FrameSeconds);
    return result;
}

void Burst(benchmark::State& state, bool withStore) {
    HeaviestLevel level(withStore ? "burst-store" : "burst-nostore");
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    engine::Engine& engine = level.engine();
    const std::filesystem::path folder = engine.store()->path().parent_path();
    // The first burst of a process also pays for first uses (templates, clips, caches): not measured.
    if (!OneBurst(engine, withStore, folder)) {
        state.SkipWithError("the heaviest level has no formation with a source");
        return;
    }

    BurstResult last;
    double worst = 0.0;
    for (auto _ : state) {
        const std::optional<BurstResult> burst = OneBurst(engine, withStore, folder);
        if (!burst) {
            state.SkipWithError("the heaviest level has no formation with a source");
            return;
        }
        state.SetIterationTime(burst->seconds);
        worst = std::max(worst, burst->seconds);
        last = *burst;
    }
    state.counters["bubbles"] = static_cast<double>(last.bubbles);
    state.counters["worst_ms"] = worst * 1000.0;
    if (withStore) state.counters["gems"] = static_cast<double>(last.gems);
}

void BM_SourceBurstWithStore(benchmark::State& state) { Burst(state, true); }
void BM_SourceBurstWithoutStore(benchmark::State& state) { Burst(state, false); }

BENCHMARK(BM_SourceBurstWithStore)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceBurstWithoutStore)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

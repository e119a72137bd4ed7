// The largest cut-off in play: in the heaviest shipped level, the ring of bubbles round the largest
// formation's source pops, and everything else of that formation is cut off at once. Measured
// over the frame of the cut and the second after it, while what was cut off shows its way out of
// play; the worst single frame is kept as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <glm/glm.hpp>
#include <optional>

#include "HeaviestLevel.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/SourceBubble.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int FramesAfterTheCut = 60;
constexpr int SettleFrames = 300;
// A bubble touching a source bubble stands within their radii and this gap.
constexpr float TouchGap = 0.1f;

struct CutResult {
    double seconds = 0.0;
    double worstFrame = 0.0;
    size_t cutOff = 0;
};

std::optional<CutResult> OneCut(engine::Engine& engine) {
    BubbleFormation* formation = LargestFormation(engine);
    if (!formation) return std::nullopt;
    std::vector<Bubble*> ring;
    const std::vector<Bubble*> bubbles = formation->RemainingBubbles();
    for (SourceBubble* source : formation->GetComponentsInChildren<SourceBubble>()) {
        const glm::vec2 at(source->transform().position());
        const auto* collider = source->GetComponent<engine::CircleCollider2D>();
        const float reach = (collider ? collider->radius() : 0.5f) + 0.5f + TouchGap;
        for (Bubble* bubble : bubbles)
            if (glm::distance(glm::vec2(bubble->transform().position()), at) <= reach) ring.push_back(bubble);
    }
    CutResult result;
    result.cutOff = bubbles.size() - ring.size();

    const auto start = std::chrono::steady_clock::now();
    for (Bubble* bubble : ring) bubble->Pop();
    formation->CollectDisconnectedBubbles();
    auto frameStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame <= FramesAfterTheCut; ++frame) {
        engine.Frame(FrameSeconds);
        const auto now = std::chrono::steady_clock::now();
        result.worstFrame = std::max(result.worstFrame, std::chrono::duration<double>(now - frameStart).count());
        frameStart = now;
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    engine.LoadSceneNow(1);
    for (int i = 0; i < SettleFrames; ++i) engine.Frame(FrameSeconds);
    return result;
}

void BM_SecondAfterTheLargestCutOff(benchmark::State& state) {
    HeaviestLevel level("cut-off");
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    // The first cut of a process also pays for first uses (templates, clips, caches): not measured.
    if (!OneCut(level.engine())) {
        state.SkipWithError("the heaviest level has no formation with a source");
        return;
    }
    CutResult last;
    double worst = 0.0;
    for (auto _ : state) {
        const std::optional<CutResult> cut = OneCut(level.engine());
        if (!cut) {
            state.SkipWithError("the heaviest level has no formation with a source");
            return;
        }
        state.SetIterationTime(cut->seconds);
        worst = std::max(worst, cut->worstFrame);
        last = *cut;
    }
    state.counters["cut_off"] = static_cast<double>(last.cutOff);
    state.counters["worst_frame_ms"] = worst * 1000.0;
}

BENCHMARK(BM_SecondAfterTheLargestCutOff)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

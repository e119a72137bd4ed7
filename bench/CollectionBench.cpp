// The collection pass (which bubbles of a formation no longer hang on its source) at 100, 400 and
// 1,600 bubbles: the one-pass search the game runs, and each bubble's own search run one by one,
// the rule the pass must agree with. The pass should grow with the formation (16 times the work
// for 16 times the bubbles); the one-by-one searches grow with its square.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/SourceBubble.h"
#include "data/BubbleData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics2D.h"

namespace {

using namespace engine;

/// A square patch of `count` touching bubbles hanging below one source at its top centre, with a
/// few gaps so that some of the patch is cut off.
BubbleFormation& Formation(Engine& engine, int count) {
    static const auto colour = std::make_shared<BubbleData>();
    auto& root = engine.CreateObject("Formation");
    auto& formation = root.AddComponent<BubbleFormation>();
    const int perRow = static_cast<int>(std::sqrt(static_cast<float>(count)));
    auto& source = engine.CreateObject("Source", &root.transform());
    source.SetLayer(Layers::Sources);
    source.transform().SetPosition({perRow * 0.5f, 1.5f, 0.0f});
    source.AddComponent<CircleCollider2D>().SetRadius(1.0f);
    source.AddComponent<SourceBubble>().FormationAttachedTo() = formation;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        auto& o = engine.CreateObject("Bubble");
        o.transform().SetPosition({column + (row % 2) * 0.5f, -row * std::sqrt(0.75f), 0.0f});
        o.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        auto& bubble = o.AddComponent<Bubble>();
        bubble.Initialize(colour);
        formation.AttachBubble(bubble);
    }
    // A cut across the lowest fifth of the patch leaves it hanging on nothing.
    for (Bubble* bubble : formation.RemainingBubbles())
        if (std::abs(bubble->transform().position().y + perRow * 0.8f * std::sqrt(0.75f)) < 0.4f)
            bubble->gameObject().SetActive(false);
    Physics2D::SyncTransforms();
    return formation;
}

void BM_CollectionPass(benchmark::State& state) {
    Engine engine;
    BubbleFormation& formation = Formation(engine, static_cast<int>(state.range(0)));
    size_t cutOff = 0;
    for (auto _ : state) cutOff = BubbleHelper::GetDisconnectedBubbles(formation).size();
    state.counters["cut off"] = static_cast<double>(cutOff);
}
BENCHMARK(BM_CollectionPass)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

void BM_EveryBubbleSearchingOnItsOwn(benchmark::State& state) {
    Engine engine;
    BubbleFormation& formation = Formation(engine, static_cast<int>(state.range(0)));
    size_t cutOff = 0;
    for (auto _ : state) {
        cutOff = 0;
        for (Bubble* bubble : formation.RemainingBubbles())
            cutOff += BubbleHelper::IsConnectedToSource(*bubble, formation) ? 0 : 1;
    }
    state.counters["cut off"] = static_cast<double>(cutOff);
}
BENCHMARK(BM_EveryBubbleSearchingOnItsOwn)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace

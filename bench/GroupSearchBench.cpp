// The same-colour group search on one group that fills a formation: 375 bubbles (a big legal
// formation, every bubble one colour) must come out within 1 ms, a phone's share of one frame.
// The search the game runs walks the physics neighbours once and sorts once; "rescanning" is the
// search it replaced (every step rescans the formation and sorts again), kept for comparison. Each
// row ends with its share of the budget and whether it is over.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleHelper.h"
#include "data/BubbleData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "support/RescanningGroupSearch.h"

namespace {

using namespace engine;

constexpr double BUDGET_MS = 1.0;

/// `count` touching bubbles of one colour on an unturned lattice, 25 to a row; the start is the
/// middle of the lowest row, where a shot lands.
Bubble& Group(Engine& engine, int count) {
    static const auto colour = std::make_shared<BubbleData>();
    auto& formation = engine.CreateObject("Formation").AddComponent<BubbleFormation>();
    constexpr int PER_ROW = 25;
    Bubble* start = nullptr;
    for (int i = 0; i < count; ++i) {
        const int row = i / PER_ROW, column = i % PER_ROW;
        auto& o = engine.CreateObject("Bubble");
        o.transform().SetPosition({column + (row % 2) * 0.5f, -row * std::sqrt(0.75f), 0.0f});
        o.AddComponent<CircleCollider2D>().SetRadius(0.5f);
        auto& bubble = o.AddComponent<Bubble>();
        bubble.Initialize(colour);
        formation.AttachBubble(bubble);
        if (row == (count - 1) / PER_ROW && (column == PER_ROW / 2 || !start)) start = &bubble;
    }
    Physics2D::SyncTransforms();
    return *start;
}

template <class Search>
void Run(benchmark::State& state, Search search) {
    Engine engine;
    Bubble& start = Group(engine, static_cast<int>(state.range(0)));
    BubbleFormation& formation = *start.FormationAttachedTo();
    size_t size = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        OrderedBubbleSet visited;
        size = search(start, formation, visited).size();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
    state.counters["group"] = static_cast<double>(size);
    state.counters["budget_%"] = 100.0 * ms / BUDGET_MS;
    state.SetLabel(std::string(ms <= BUDGET_MS ? "within " : "OVER ") + "1 ms");
}

void BM_GroupSearch(benchmark::State& state) { Run(state, BubbleHelper::GetConnectedBubblesTo); }
BENCHMARK(BM_GroupSearch)->Arg(100)->Arg(375)->Arg(1600)->Unit(benchmark::kMicrosecond);

void BM_GroupSearchRescanning(benchmark::State& state) { Run(state, testing_support::RescanningGroupSearch::Find); }
BENCHMARK(BM_GroupSearchRescanning)->Arg(100)->Arg(375)->Unit(benchmark::kMillisecond);

}  // namespace

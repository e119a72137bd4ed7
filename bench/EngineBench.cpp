// Figures for the engine's fixed costs: a frame over many idle components, and a busy event.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/events/Connections.h"
#include "platform/events/Event.h"

namespace {

/// A component with an Update that does almost nothing, as most of a level's are.
class Idle : public engine::Behaviour<Idle> {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

/// A component with no per-frame callbacks at all (a bubble's data, a collider).
class Inert : public engine::Behaviour<Inert> {};

template <class T>
void BM_FrameOfIdleComponents(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    // Ten components an object, like a bubble with its parts.
    for (int i = 0; i < count / 10; ++i) {
        engine::SceneObject& object = engine.CreateObject("o");
        for (int j = 0; j < 10; ++j) object.AddComponent<T>();
    }
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfIdleComponents<Idle>)->Arg(5000);
BENCHMARK(BM_FrameOfIdleComponents<Inert>)->Arg(5000);

/// Builds and tears down a formation-like tree: a root with `n` children of three components each,
/// a third of them with a pending delayed call. The cost should grow linearly with n.
void BM_DestroyTree(benchmark::State& state) {
    engine::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneObject& root = engine.CreateObject("formation");
        for (int i = 0; i < n; ++i) {
            engine::SceneObject& child = engine.CreateObject("bubble", &root.transform());
            child.AddComponent<Idle>();
            child.AddComponent<Inert>();
            Inert& timed = child.AddComponent<Inert>();
            if (i % 3 == 0) timed.Invoke([] {}, 10.0f);
        }
        engine.Frame(1.0f / 60.0f);
        state.ResumeTiming();
        engine.Destroy(root);
        engine.Frame(1.0f / 60.0f);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DestroyTree)->Arg(100)->Arg(1600)->Complexity();

void BM_EventWithSubscribers(benchmark::State& state) {
    engine::Event<int> event;
    engine::Connections connections;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) connections += event.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventWithSubscribers)->Arg(50);

}  // namespace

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

BENCHMARK_MAIN();

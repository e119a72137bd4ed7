// Figures for drawing a level's worth of bubbles offscreen (the software renderer headless runs
// and tests use, the slowest path the game has).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace engine;

const Color COLOURS[7] = {Color::FromHex(0xff3b4e), Color::FromHex(0x2f8cff), Color::FromHex(0x2ed25f),
                          Color::FromHex(0xff8a1f), Color::FromHex(0xffd21f), Color::FromHex(0x9b5cff),
                          Color::FromHex(0xff5fb8)};

/// `count` bubbles of diameter 1 in rows of 10 under a camera that shows 10.8 units across, so each
/// is 50 pixels wide, as a level draws them. `liquid` adds the liquid inside each; returns the liquids.
std::vector<MeshRenderer*> Level(Engine& engine, int count, bool glass, bool liquid) {
    std::vector<MeshRenderer*> liquids;
    auto& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().orthographicSize = 9.6f;
    for (int i = 0; i < count; ++i) {
        const int row = i / 10, column = i % 10;
        auto& bubble = engine.CreateObject("Bubble");
        bubble.transform().SetPosition({-4.75f + column + (row % 2) * 0.5f, 9.0f - row * 0.866f, 0});
        if (glass) {
            auto& r = bubble.AddComponent<MeshRenderer>();
            r.mesh.kind = MeshKind::Bubble;
            r.material.color = COLOURS[(i * 5 + row) % 7];
            r.sortingOrder = 1;
        }
        if (liquid) {
            auto& l = engine.CreateObject("Liquid", &bubble.transform());
            l.transform().SetLocalScale(glm::vec3(0.9f));
            auto& r = l.AddComponent<MeshRenderer>();
            r.mesh.kind = MeshKind::Liquid;
            r.material.color = COLOURS[(i * 5 + row) % 7];
            r.material.SetVector(MeshRenderer::s_FillAmount, {0, -0.55f, 0, 0});
            liquids.push_back(&r);
        }
    }
    return liquids;
}

void BM_DrawBubbles(benchmark::State& state) {
    Engine engine;
    engine.Service<Graphics>();
    Level(engine, static_cast<int>(state.range(0)), state.range(1) & 1, state.range(1) & 2);
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["triangles"] = engine.Service<Graphics>().stats().triangles;
}
// what: 1 glass only, 2 liquid only, 3 both.
BENCHMARK(BM_DrawBubbles)
    ->ArgNames({"bubbles", "what"})
    ->Args({150, 1})
    ->Args({150, 2})
    ->Args({150, 3})
    ->Unit(benchmark::kMillisecond);

/// After a hit the liquids near it slosh: a new surface every frame for `range(0)` of the 150.
void BM_DrawWhileLiquidsSlosh(benchmark::State& state) {
    Engine engine;
    engine.Service<Graphics>();
    std::vector<MeshRenderer*> liquids = Level(engine, 150, true, true);
    liquids.resize(static_cast<size_t>(state.range(0)));
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        for (size_t i = 0; i < liquids.size(); ++i)
            liquids[i]->material.SetFloat(MeshRenderer::s_WobbleX, 8.0f * std::sin(9.0f * t + float(i)));
        engine.Frame(1.0f / 60);
    }
    state.counters["pictures"] = double(engine.Service<Graphics>().cachedMeshTextureCount());
}
BENCHMARK(BM_DrawWhileLiquidsSlosh)->ArgName("sloshing")->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

// What each piece of a drawn frame costs: the frame of BackgroundFrameBench (the heaviest level on
// each background, 540 x 960, software renderer) drawn whole and then without one piece at a time.
// A piece's cost is the whole frame's time less the time without it; "drawing" leaves out all of
// the render stage (what is left is the game's own work).
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "HeaviestLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/BubbleLook.h"

namespace {

enum class Piece { None, Shafts, Backdrop, Bubbles, Hud, Drawing };
const char* const PIECES[] = {"nothing",     "the shafts", "the backdrop's pictures",
                              "the bubbles", "the HUD",    "all drawing"};
const char* const BACKGROUNDS[] = {"Twilight", "Deep Sea", "Violet Dusk", "Ember Night"};

bool InPiece(const engine::Renderer& renderer, Piece piece) {
    switch (piece) {
        case Piece::Shafts: return renderer.gameObject().name == "Shaft";
        case Piece::Backdrop: return renderer.still;
        // The liquid, glass and symbol of each bubble, the sources' glass and their stars.
        case Piece::Bubbles:
            return renderer.sortingLayer == 0 && renderer.sortingOrder >= scenes::SortingOrder::Liquid &&
                   renderer.sortingOrder <= scenes::SortingOrder::Star;
        default: return false;
    }
}

void BM_FrameWithoutPiece(benchmark::State& state) {
    const int background = static_cast<int>(state.range(0));
    const auto piece = static_cast<Piece>(state.range(1));
    HeaviestLevel level("pieces-" + std::to_string(background), background);
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    auto& engine = level.engine();
    auto& graphics = engine.Service<engine::Graphics>();
    graphics.SetDrawingEnabled(piece != Piece::Drawing);
    for (engine::Renderer* renderer : engine.FindObjectsOfType<engine::Renderer>())
        if (InPiece(*renderer, piece)) renderer->SetEnabled(false);
    if (piece == Piece::Hud)
        for (engine::Canvas* canvas : engine.FindObjectsOfType<engine::Canvas>()) canvas->SetEnabled(false);
    engine.Frame(1.0f / 60.0f);  // the still pictures are drawn here, once
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.counters["level"] = level.levelNumber();
    state.counters["triangles"] = graphics.stats().triangles;
    state.counters["calls"] = graphics.stats().drawCalls;
    state.counters["pictures"] = double(graphics.cachedMeshTextureCount());
    // Backdrop pictures drawn again in the last frame: 0 when the backdrop holds still.
    state.counters["redrawn"] = graphics.stats().stillDrawn;
    state.SetLabel(std::string(BACKGROUNDS[background]) + " without " + PIECES[state.range(1)]);
}
BENCHMARK(BM_FrameWithoutPiece)
    ->ArgNames({"background", "without"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

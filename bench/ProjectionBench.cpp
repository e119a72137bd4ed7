// The aim line's projection as it runs every frame while the player aims: three casts (the
// straight shot and two wall rebounds) in the heaviest shipped level, once its formations have
// turned in. It should cost a few microseconds of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "HeaviestLevel.h"
#include "game/GameManager.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "shooter/BubbleShooterProjectionLine.h"

namespace {

// The aim line's projection in the heaviest level along the first aim up from the right whose
// projection `score` rates highest (above zero).
template <class Score>
void RunProjection(benchmark::State& state, const Score& score, const char* none) {
    HeaviestLevel level("projection");
    if (!level.error().empty()) {
        state.SkipWithError(level.error().c_str());
        return;
    }
    BubbleShooter* shooter = GameManager::Instance ? GameManager::Instance->Shooter() : nullptr;
    const auto* line = shooter ? shooter->GetComponent<BubbleShooterProjectionLine>() : nullptr;
    IProjectile* projectile = shooter && shooter->Magazine() ? shooter->Magazine()->TopBubble() : nullptr;
    if (!line || !projectile) {
        state.SkipWithError("the level has no shooter with an aim line and a loaded projectile");
        return;
    }
    const glm::vec2 origin(shooter->Magazine()->transform().position());

    glm::vec2 direction(0.0f);
    size_t best = 0;
    for (float degrees = 10.0f; degrees < 170.0f; degrees += 0.25f) {
        const glm::vec2 d(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        const auto projection =
            BubbleShooterProjectionLine::GetProjection(origin, d, projectile, line->MaxBounces(), line->LayerMask());
        if (const size_t rated = score(projection); rated > best) {
            best = rated;
            direction = d;
        }
    }
    if (direction == glm::vec2(0.0f)) {
        state.SkipWithError(none);
        return;
    }

    size_t points = 0;
    for (auto _ : state) {
        const auto projection = BubbleShooterProjectionLine::GetProjection(origin, direction, projectile,
                                                                           line->MaxBounces(), line->LayerMask());
        points = projection.points.size();
        benchmark::DoNotOptimize(projection.target);
    }
    state.counters["level"] = static_cast<double>(level.levelNumber());
    state.counters["bubbles"] = static_cast<double>(level.bubbles());
    state.counters["points"] = static_cast<double>(points);
}
// Two walls, then a bubble (a cast ends the line on anything a bubble sticks to): with the
// landing slot worked out.
void BM_ProjectionWithTwoRebounds(benchmark::State& state) {
    RunProjection(
        state,
        [](const BubbleShooterProjectionLine::Projection& p) -> size_t { return p.points.size() == 4 && p.landing; },
        "no aim rebounds twice onto a bubble in this level");
}
BENCHMARK(BM_ProjectionWithTwoRebounds)->Unit(benchmark::kMicrosecond);

// The longest line the level has: the most casts an aim takes there.
void BM_ProjectionLongest(benchmark::State& state) {
    RunProjection(
        state, [](const BubbleShooterProjectionLine::Projection& p) { return p.points.size(); },
        "no aim in this level");
}
BENCHMARK(BM_ProjectionLongest)->Unit(benchmark::kMicrosecond);

}  // namespace

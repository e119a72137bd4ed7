// Figures for the physics layer at the sizes a level reaches: neighbour queries among many
// bubbles, the aim line's cast path, and a step with a big formation body.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "shooter/ShotFlight.h"

namespace {

using namespace engine;

/// A hexagonal patch of `count` touching bubbles of radius 0.5 under `parent` (or loose).
void Bubbles(Engine& engine, int count, Transform* parent, glm::vec2 origin, int perRow = 15) {
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        auto& o = engine.CreateObject("Bubble", parent);
        o.SetLayer(Layers::AttachedBubbles);
        o.transform().SetPosition({origin.x + column + (row % 2) * 0.5f, origin.y + row * std::sqrt(0.75f), 0});
        o.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    }
}

void Walls(Engine& engine) {
    for (float x : {-8.5f, 8.5f}) {
        auto& w = engine.CreateObject("Wall");
        w.SetLayer(Layers::Walls);
        w.transform().SetPosition({x, 0, 0});
        w.transform().SetLocalScale({0.5f, 60, 1});
        w.AddComponent<BoxCollider2D>();
    }
}

void BM_OverlapCircleAllAmong1000(benchmark::State& state) {
    Engine engine;
    Bubbles(engine, 1000, nullptr, {-12, -10}, 25);
    Physics2D::SyncTransforms();
    int found = 0;
    for (auto _ : state) {
        auto all = Physics2D::OverlapCircleAll({0.5f, 6.06f}, 1.15f * 0.5f);
        found = static_cast<int>(all.size());
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_OverlapCircleAllAmong1000);

/// The aim line each frame: three casts with mirror rebounds, walls on both sides, a formation above.
void BM_CastPathOfThreeSegments(benchmark::State& state) {
    Engine engine;
    Walls(engine);
    Bubbles(engine, 500, nullptr, {-7.5f, 8});
    Physics2D::SyncTransforms();
    const uint32_t mask = LayerMask::Of(Layers::Walls, Layers::AttachedBubbles);
    for (auto _ : state) {
        glm::vec2 origin{0, -12}, direction = glm::normalize(glm::vec2(1, 0.9f));
        for (int i = 0; i < 3; ++i) {
            RaycastHit2D hit = Physics2D::CircleCast(origin, 0.5f, direction, INFINITY, mask);
            if (!hit) break;
            direction -= 2.0f * glm::dot(direction, hit.normal) * hit.normal;
            origin = hit.centroid + hit.normal / 20.0f;
        }
        benchmark::DoNotOptimize(origin);
    }
}
BENCHMARK(BM_CastPathOfThreeSegments);

/// One fixed step with a turning formation body of 500 fixtures and a shot in flight.
void BM_StepWith500FixtureBody(benchmark::State& state) {
    Engine engine;
    Walls(engine);
    auto& formation = engine.CreateObject("Formation");
    formation.transform().SetPosition({0, 10, 0});
    auto& body = formation.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    Bubbles(engine, 500, &formation.transform(), {-7.5f, 2});
    auto& shot = engine.CreateObject("Shot");
    shot.transform().SetPosition({0, -12, 0});
    shot.AddComponent<CircleCollider2D>();
    auto& shotBody = shot.AddComponent<Rigidbody2D>();
    shotBody.SetGravityScale(0.0f);
    shotBody.SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // Flown under the shot rule, as the magazine flies its shots.
    ShotFlight::InstallIn(shotBody.gameObject().engine().Service<PhysicsWorld>());
    engine.Frame(0.02f);
    for (auto _ : state) {
        body.SetAngularVelocity(5.0f);
        shotBody.SetVelocity({3, 33});
        shot.transform().SetPosition({0, -12, 0});
        engine.Frame(0.02f);  // exactly one step
    }
}
BENCHMARK(BM_StepWith500FixtureBody);

}  // namespace

namespace {

/// A formation of n bubbles on one body destroyed at the end of a frame (a source hit): every
/// fixture leaves the world. Should grow linearly with n.
void BM_DestroyFormationBody(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto& formation = engine.CreateObject("Formation");
        formation.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        Bubbles(engine, n, &formation.transform(), {-7.5f, 2}, 40);
        engine.Frame(0.02f);
        state.ResumeTiming();
        engine.Destroy(formation);
        engine.Frame(0.02f);
    }
}
BENCHMARK(BM_DestroyFormationBody)->Arg(100)->Arg(1600)->Unit(benchmark::kMicrosecond);

}  // namespace

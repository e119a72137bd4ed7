#include "scenes/AimLineTemplate.h"

#include "bubbles/ShotCourse.h"
#include "platform/physics/Layers.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BubbleLook.h"
#include "shooter/BubbleShooterProjectionLine.h"

namespace scenes {

namespace {

// Over the backdrop and the paint decals (lower sorting layers) and the rails, under every
// bubble's liquid and glass: the line runs out from under the loaded projectile and stops short
// of what it will hit.
constexpr int AIM_LINE_ORDER = SortingOrder::Liquid - 1;
// Widest at the projectile, about a third of a bubble, so it reads as coming out of it; thin but
// still clear at the far end, where it meets the target.
constexpr float START_WIDTH = 0.34f;
constexpr float END_WIDTH = 0.12f;
// The whole flight: every rebound up to the touch that uses the shot up, so each line ends on
// what the shot sticks to or where it bursts.
constexpr uint32_t MAX_BOUNCES = ShotCourse::TouchesToBurst;
// The landing ghost: a disc of the shot's size in its line colour, faint enough to read as "not
// yet" and clear enough to find at a glance on every backdrop.
constexpr float GHOST_ALPHA = 0.5f;
// The burst mark: a spiky white star a little bigger than a bubble, over the line's end.
constexpr int BURST_POINTS = 8;
constexpr float BURST_INNER_RATIO = 0.42f;
constexpr float BURST_SIZE = 1.3f;
constexpr engine::Color BURST_COLOR{1.0f, 0.95f, 0.85f, 0.9f};

}  // namespace

void AddAimLine(engine::Engine& engine, engine::SceneObject& shooterTemplate) {
    engine::SceneObject& lineTemplate = engine.CreateTemplate("AimLine");
    auto& line = lineTemplate.AddComponent<engine::LineRenderer>();
    line.startWidth = START_WIDTH;
    line.endWidth = END_WIDTH;
    line.roundJoins = true;
    line.useWorldSpace = true;
    line.sortingOrder = AIM_LINE_ORDER;

    engine::SceneObject& ghostTemplate = engine.CreateTemplate("LandingGhost");
    auto& ghost = ghostTemplate.AddComponent<engine::MeshRenderer>();
    ghost.mesh.kind = engine::MeshKind::Circle;
    ghost.material.color = engine::Color{1.0f, 1.0f, 1.0f, GHOST_ALPHA};
    ghost.sortingOrder = AIM_LINE_ORDER;

    engine::SceneObject& burstTemplate = engine.CreateTemplate("BurstMark");
    auto& burst = burstTemplate.AddComponent<engine::MeshRenderer>();
    burst.mesh.kind = engine::MeshKind::Star;
    burst.mesh.points = BURST_POINTS;
    burst.mesh.innerRatio = BURST_INNER_RATIO;
    burst.mesh.size = glm::vec2(BURST_SIZE);
    burst.material.color = BURST_COLOR;
    burst.sortingOrder = SortingOrder::PopBurst;

    shooterTemplate.AddComponent<BubbleShooterProjectionLine>(BubbleShooterProjectionLine::Settings{
        .maxBounces = MAX_BOUNCES,
        .linePrefab = engine::Ref<engine::LineRenderer>(line),
        .layerMask = ShotCourse::Touchable,
        .ghostPrefab = engine::Ref<engine::MeshRenderer>(ghost),
        .burstPrefab = engine::Ref<engine::MeshRenderer>(burst),
    });
}

}  // namespace scenes

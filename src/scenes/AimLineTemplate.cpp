#include "scenes/AimLineTemplate.h"

#include "platform/physics/Layers.h"
#include "platform/render/LineRenderer.h"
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
// The straight shot and two rebounds.
constexpr uint32_t MAX_BOUNCES = 3;

}  // namespace

void AddAimLine(engine::Engine& engine, engine::SceneObject& shooterTemplate) {
    engine::SceneObject& lineTemplate = engine.CreateTemplate("AimLine");
    auto& line = lineTemplate.AddComponent<engine::LineRenderer>();
    line.startWidth = START_WIDTH;
    line.endWidth = END_WIDTH;
    line.roundJoins = true;
    line.useWorldSpace = true;
    line.sortingOrder = AIM_LINE_ORDER;

    using engine::Layers::AttachedBubbles, engine::Layers::Sources, engine::Layers::Walls;
    shooterTemplate.AddComponent<BubbleShooterProjectionLine>(BubbleShooterProjectionLine::Settings{
        .maxBounces = MAX_BOUNCES,
        .linePrefab = engine::Ref<engine::LineRenderer>(line),
        .layerMask = engine::LayerMask::Of(Walls, AttachedBubbles, Sources),
    });
}

}  // namespace scenes

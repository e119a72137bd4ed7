#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// Gives the shooter template its aim line: a `BubbleShooterProjectionLine` of three casts against
/// the walls, attached bubbles and sources, drawing with an "AimLine" template of its own (a
/// tapered line, widest at the projectile, under the bubbles and over the backdrop and decals).
/// The template must already carry its `BubbleShooter`.
void AddAimLine(engine::Engine& engine, engine::SceneObject& shooterTemplate);

}  // namespace scenes

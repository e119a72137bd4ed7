#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// Gives the shooter template its aim line: a `BubbleShooterProjectionLine` casting against the
/// walls, attached bubbles and sources over a shot's whole flight, drawing with an "AimLine"
/// template of its own (a tapered line, widest at the projectile, under the bubbles and over the
/// backdrop and decals), a "LandingGhost" (a faint disc in the landing slot) and a
/// "BurstMark" (a white starburst where the shot will burst).
/// The template must already carry its `BubbleShooter`.
void AddAimLine(engine::Engine& engine, engine::SceneObject& shooterTemplate);

}  // namespace scenes

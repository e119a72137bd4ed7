#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// Where the magazine sits above the shooter: the loaded projectile waits here, and the next one
/// 3 units to its left, on the swap control. Both stay below the aiming threshold (1 unit up).
inline constexpr float MAGAZINE_HEIGHT = 0.5f;

/// The shooter: `BubbleShooter` with its touch input and aim line, the magazine on a child, the
/// swap control under the second loaded projectile, and the shot counter below the shooter.
engine::SceneObject& BuildShooterTemplate(engine::Engine& engine);

}  // namespace scenes

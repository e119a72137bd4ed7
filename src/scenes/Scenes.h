#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// Registers the game's scenes in build order: "Boot" (0), then "Level" (1).
void RegisterScenes(engine::Engine& engine);

}  // namespace scenes

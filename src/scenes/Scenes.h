#pragma once
#include "platform/core/Engine.h"
#include "scenes/GameContent.h"

namespace scenes {

/// Registers the game's scenes in build order: "Boot" (0), then "Level" (1), which plays `content`.
void RegisterScenes(engine::Engine& engine, const GameContent& content);

}  // namespace scenes

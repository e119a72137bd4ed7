#pragma once
#include "platform/core/Engine.h"
#include "scenes/GameContent.h"

namespace scenes {

/// Registers the game's scenes in build order: "Boot" (0), then "Level" (1), which plays `content`.
void RegisterScenes(engine::Engine& engine, const GameContent& content);

/// Builds the "Level" scene that plays `content` (what RegisterScenes registers as scene 1), for
/// a program that registers scenes of its own around it (the level editor plays its drafts so).
void BuildLevelScene(engine::Engine& engine, const GameContent& content);

}  // namespace scenes

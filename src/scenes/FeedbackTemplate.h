#pragma once
#include "platform/core/Engine.h"
#include "scenes/GameContent.h"

namespace scenes {

/// The level's sound and vibration: "AudioManager" with the effects of `content.sounds`,
/// "MusicManager" with the looping music (it outlives scene loads; a newer one replaces it) and
/// "HapticsManager" with the level's vibration presets.
void AddFeedbackManagers(engine::Engine& engine, const GameContent& content);

}  // namespace scenes

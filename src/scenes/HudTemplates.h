#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// The level's HUD. Each builder turns `place`, an empty anchored element of the in-level canvas
/// (1080 x 1920 reference units), into its piece, centred in the place.

/// "Level 12" in bold white.
void BuildLevelLabel(engine::Engine& engine, engine::SceneObject& place);
/// The phase progress bar with its marker circles (made by the bar before its first frame).
void BuildProgressBar(engine::Engine& engine, engine::SceneObject& place);
/// A gem and the player's gem total on a dark pill.
void BuildGemLabel(engine::Engine& engine, engine::SceneObject& place);
/// Where the praise for a destroyed formation source pops up.
void BuildRewardTextSpot(engine::Engine& engine, engine::SceneObject& place);

/// The praise itself: one of a handful of lettered words ("Great!", "Awesome!", ...) over a
/// turning burst. It pops in with an overshoot, holds, then floats up fading out and removes
/// itself 1.6 s after its first frame.
engine::SceneObject& BuildRewardTextTemplate(engine::Engine& engine);

}  // namespace scenes

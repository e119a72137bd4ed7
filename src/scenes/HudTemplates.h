#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace scenes {

/// The level's HUD. Each builder turns `place`, an empty anchored element of the in-level canvas
/// (1080 x 1920 reference units), into its piece, centred in the place.

/// "Level 12" in bold white.
void BuildLevelLabel(engine::Engine& engine, engine::SceneObject& place);
/// The phase progress bar; the bar makes its marker circles from `circlePrefab` before its first
/// frame.
void BuildProgressBar(engine::Engine& engine, engine::SceneObject& place,
                      const engine::Ref<engine::SceneObject>& circlePrefab);
/// A gem and the player's gem total on a dark pill.
void BuildGemLabel(engine::Engine& engine, engine::SceneObject& place);
/// Where the praise for a destroyed formation source pops up.
void BuildRewardTextSpot(engine::Engine& engine, engine::SceneObject& place);

/// A marker of the progress bar: a grey ring until its animations play, which punch it and turn
/// it into a filled dot with a star.
engine::SceneObject& BuildProgressCircleTemplate(engine::Engine& engine);

/// The praise itself: one of a handful of lettered words ("Great!", "Awesome!", ...) over a
/// turning burst. It pops in with an overshoot, holds, then floats up fading out and removes
/// itself 1.6 s after its first frame.
engine::SceneObject& BuildRewardTextTemplate(engine::Engine& engine);

}  // namespace scenes

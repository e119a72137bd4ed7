#pragma once
#include "platform/core/Engine.h"

class GameCanvas;

namespace scenes {

/// The screens that end or interrupt a level, as templates on the 1080 x 1920 reference canvas,
/// each button bound to its component's handler.
engine::SceneObject& BuildWinScreenTemplate(engine::Engine& engine);
engine::SceneObject& BuildFailScreenTemplate(engine::Engine& engine);
/// The extra-shots offer: a card on a world-space canvas, 100 canvas units to the world unit,
/// that floats above the shooter.
engine::SceneObject& BuildBuyExtraTemplate(engine::Engine& engine);
/// The settings panel over the paused game: its rows go in the child named "Content".
engine::SceneObject& BuildSettingsPanelTemplate(engine::Engine& engine);

/// The screen that says the game is paused because the player switched away, in the scene being
/// built (hidden until then), with the LifecyclePause that shows it; a tap anywhere on it resumes.
void BuildPauseScreen(engine::Engine& engine);

/// Turns `place` (an empty element of the in-level canvas) into the round gear button that
/// calls `canvas`'s SettingsButtonPressed.
void BuildSettingsButton(engine::Engine& engine, engine::SceneObject& place, GameCanvas& canvas);

}  // namespace scenes

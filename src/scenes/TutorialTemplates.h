#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace scenes {

/// Where the swap hint stands relative to the shooter: on the swap control, the second slot of
/// the magazine (see ShooterTemplate).
inline constexpr glm::vec3 SWAP_HINT_OFFSET{-3.0f, 0.5f, 0.0f};

/// The hand the shooting hint shows: a white cartoon glove whose fingertip is at the object's
/// origin, tapping there over and over.
engine::SceneObject& BuildTutorialHandTemplate(engine::Engine& engine);

/// The tutorial templates the "Level" scene spawns, in spawn order: the shooting hint (with its
/// hand), then the swap hint.
std::vector<engine::Ref<engine::SceneObject>> BuildTutorialTemplates(engine::Engine& engine);

/// The "Level" scene's tutorials initializer, listing `tutorialPrefabs`.
engine::SceneObject& AddTutorials(engine::Engine& engine,
                                  const std::vector<engine::Ref<engine::SceneObject>>& tutorialPrefabs);

/// A hand cursor that follows the pointer and clicks at every press, for scenes recorded as
/// adverts; the game's own scenes have none.
engine::SceneObject& AddAdHand(engine::Engine& engine);

}  // namespace scenes

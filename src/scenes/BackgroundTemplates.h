#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace scenes {

/// The size of every background, in world units: wider and taller than the level's view (32
/// units tall, from a 20:9 phone up to a landscape 16:9 window), so it covers the view whatever
/// the screen while it travels with the camera.
inline constexpr glm::vec2 BACKGROUND_SIZE{64.0f, 36.0f};

/// The level backgrounds, in the order levels take them: "Twilight", "Deep Sea", "Violet Dusk" and
/// "Ember Night". Each is a dark vertical gradient with calm decoration (soft light, slowly
/// turning rays, faint stars, hill silhouettes), drawn under everything that plays, dim enough that
/// every bubble colour stands out on it. Centred on the template's origin.
std::vector<engine::Ref<engine::SceneObject>> BuildBackgroundTemplates(engine::Engine& engine);

/// The "Level" scene's background spawner: a child of the camera (`cameraTransform`, which must
/// be at its starting pose), so the background it places travels with the camera through the
/// phases. Must be made before the game manager, so it places the background before the camera
/// first moves.
engine::SceneObject& AddBackgroundSpawner(engine::Engine& engine, engine::Transform& cameraTransform,
                                          const std::vector<engine::Ref<engine::SceneObject>>& backgroundPrefabs);

}  // namespace scenes

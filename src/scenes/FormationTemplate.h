#pragma once
#include <glm/vec2.hpp>

#include "data/FormationAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace scenes {

/// Builds one formation as its file describes it under `parent` (a phase template, or any
/// template), at `at` in the parent's frame: the formation object with its body, its bubbles
/// (each with the designer's colour identifier), its source with its source bubbles and its
/// star. `sourceBurst` is the effect spawned where the source is destroyed (none: no effect).
engine::SceneObject& BuildFormation(engine::Engine& engine, const FormationAsset& asset, engine::Transform& parent,
                                    glm::vec2 at, const engine::Ref<engine::SceneObject>& sourceBurst = {});

}  // namespace scenes

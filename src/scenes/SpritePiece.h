#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace scenes {

/// One drawn piece of a template's look: a child of `parent` named `name` showing `sprite` at the
/// local position `at`, scaled by `scale` and turned `degrees` about z, tinted `color`.
engine::SpriteRenderer& AddSpritePiece(engine::Engine& engine, engine::SceneObject& parent, const char* name,
                                       std::shared_ptr<engine::Sprite> sprite, glm::vec3 at, glm::vec3 scale,
                                       engine::Color color, int order, float degrees = 0.0f);

}  // namespace scenes

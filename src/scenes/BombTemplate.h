#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// The bomb the magazine now and then loads: a dark iron ball the size of a bubble with a lit
/// fuse, a circle collider (the aim line sizes its casts by it) and its blast effect.
engine::SceneObject& BuildBombTemplate(engine::Engine& engine);

}  // namespace scenes

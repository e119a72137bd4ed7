#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// The arena walls template ("GameWalls"): a `Walls` root with four solid, bouncy rails "Left",
/// "Top", "Right" and "Bottom" on the walls layer, each a unit box that `Walls` scales to fit.
engine::SceneObject& BuildWallsTemplate(engine::Engine& engine);

}  // namespace scenes

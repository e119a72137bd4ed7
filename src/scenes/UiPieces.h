#pragma once
#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace scenes {

/// A child of `parent` named `name` with a rectangle of `size` canvas units at `position` from the
/// middle of its parent: the building block of every screen, panel and HUD element.
engine::SceneObject& UiElement(engine::Engine& engine, engine::Transform& parent, const char* name, glm::vec2 position,
                               glm::vec2 size);

/// An empty child of `parent` named `name` covering the whole of it: a layer of a control's look.
engine::SceneObject& UiStretched(engine::Engine& engine, engine::Transform& parent, const char* name);

/// The gem every price and total is shown with: a cut gem of `size` canvas units at `position`, a
/// tall rhombus with a lighter top facet and a sparkle. It takes no presses.
void AddGemIcon(engine::Engine& engine, engine::Transform& parent, glm::vec2 position, float size);

}  // namespace scenes

#pragma once
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace testing_support {

/// A component whose class is complete only in DeclaredOnlyTarget.cpp: a test that includes this
/// header holds it the way a game header holds a class it only declares.
class DeclaredOnlyTarget;

/// Adds one to `object` and returns it.
engine::Ref<DeclaredOnlyTarget> AddDeclaredOnlyTarget(engine::SceneObject& object);
/// The one on `object`, or an empty Ref.
engine::Ref<DeclaredOnlyTarget> FindDeclaredOnlyTarget(const engine::SceneObject& object);

}  // namespace testing_support

/*
 * Defines an empty behaviour and the two functions that add and find it, so callers can work with
 * the class while seeing only its declaration.
 */
#include "support/DeclaredOnlyTarget.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace testing_support {

class DeclaredOnlyTarget : public engine::Behaviour<DeclaredOnlyTarget> {};

engine::Ref<DeclaredOnlyTarget> AddDeclaredOnlyTarget(engine::SceneObject& object) {
    return object.AddComponent<DeclaredOnlyTarget>();
}

engine::Ref<DeclaredOnlyTarget> FindDeclaredOnlyTarget(const engine::SceneObject& object) {
    return object.GetComponent<DeclaredOnlyTarget>();
}

}  // namespace testing_support

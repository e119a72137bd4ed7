#pragma once
#include "platform/core/SceneObject.h"

/// Small conveniences on scene objects.
class Extensions {
public:
    /// The object's component of type T, added when it has none.
    template <class T>
    static T& GetOrAddComponent(engine::SceneObject& object) {
        if (T* existing = object.GetComponent<T>()) return *existing;
        return object.AddComponent<T>();
    }
};

#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Engine;

/// A node of a scene (or of a template): a name, a physics layer, an active flag, a transform and
/// an ordered list of components. Made only by the engine (CreateObject, CreateTemplate,
/// Instantiate, scene builders) and freed by it at the end of the frame it was destroyed in.
class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    std::string name;

    Engine& engine() const { return *_engine; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Deactivating disables the subtree's components (OnDisable), takes its colliders out of
    /// physics and ends its coroutines and delayed calls; activating wakes and enables them again.
    void SetActive(bool active);

    /// Part of a template: never wakes, never updates, lives outside every scene.
    bool isTemplate() const { return _isTemplate; }
    /// Marked to outlive scene loads (the mark lives on the root of its tree).
    bool survivesSceneLoad() const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, children in sibling order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Index among the roots of its scene (or of the templates), in creation order.
    int RootIndex() const;

private:
    friend class Engine;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform.children()) child->gameObject().CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void OnTransformParentChanged();
    /// Recomputes activeInHierarchy down the subtree and runs the enable or disable callbacks
    /// of what changed; the timers of what went inactive are stopped once, at the end.
    void RefreshActiveInHierarchy();
    void RefreshActiveInHierarchy(std::unordered_set<const Component*>& deactivated);

    Engine* _engine;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _isTemplate = false;
    bool _asleep = true;  // not yet woken: templates, and objects of a scene or copy being built
    bool _survivesSceneLoad = false;
    size_t _listIndex = 0;  // place in the engine's creation-ordered list
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

/// Calls `fn` on each enabled component of `object` that is not marked for destruction, as long as
/// the object is not: the way a contact or a press reaches an object. The components are taken as
/// they stand before the first call, so those the calls add get nothing this time, and those they
/// disable or destroy get nothing after.
template <class F>
void NotifyComponents(SceneObject& object, F&& fn) {
    if (object.IsPendingDestroy()) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(object.components().size());
    for (auto& c : object.components()) targets.emplace_back(c.get());
    for (Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsPendingDestroy() || object.IsPendingDestroy() || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

}  // namespace engine

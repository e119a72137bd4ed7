/*
 * Handles the parts of a scene node that touch its components: attaching them, and telling them of
 * changes in layer, parent or active state. A node counts as active only if its own flag and its
 * parent's result are both set, so a change is worked out from the top of the subtree down.
 * Waking, enabling and stopping timers are left to the engine, and nodes that are asleep or belong
 * to a template only have their flags updated.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : name(std::move(name)), _engine(&engine), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31 || layer == _layer) return;
    _layer = layer;
    // Walked by index because a callback that adds a component can reallocate the vector and would
    // break an iterator.
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

void SceneObject::SetActive(bool active) { _engine->SetActive(*this, active); }

bool SceneObject::survivesSceneLoad() const {
    const Transform* t = &_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject()._survivesSceneLoad;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _engine->RegisterComponent(c);
    // The component is already listed and registered by now, so Awake can find it and its
    // siblings. On a sleeping, template or inactive object Awake does not run here.
    if (!_asleep && !_isTemplate && _activeInHierarchy) {
        c._awoken = true;
        c.Awake();
        _engine->RefreshEnabledState(c);
    }
}

void SceneObject::RefreshActiveInHierarchy() {
    std::unordered_set<const Component*> deactivated;
    RefreshActiveInHierarchy(deactivated);
    if (!deactivated.empty()) _engine->scheduler().StopOwnedByAny(deactivated);
}

void SceneObject::RefreshActiveInHierarchy(std::unordered_set<const Component*>& deactivated) {
    const Transform* parent = _transform.parent();
    // The parent's flag must be up to date first, which the downward recursion ensures: a child
    // with its own flag set under an inactive parent gets false.
    const bool now = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    const bool changed = now != _activeInHierarchy;
    _activeInHierarchy = now;
    if (changed && !_asleep && !_isTemplate) {
        if (now) {
            _engine->WakeObject(*this);
        } else {
            for (size_t i = 0; i < _components.size(); ++i) {
                Component& c = *_components[i];
                _engine->RefreshEnabledState(c);
                deactivated.insert(&c);
            }
        }
    }
    for (size_t i = 0; i < _transform.children().size(); ++i)
        _transform.children()[i]->gameObject().RefreshActiveInHierarchy(deactivated);
}

void SceneObject::OnTransformParentChanged() {
    RefreshActiveInHierarchy();
    // Gathered before the first callback, inactive objects included, so a callback that changes
    // the tree does not disturb the walk.
    std::vector<Component*> all;
    CollectInChildren(all, true);
    for (Component* c : all) c->OnTransformParentChanged();
}

int SceneObject::RootIndex() const {
    int index = 0;
    for (SceneObject* root : _engine->RootObjects()) {
        if (root == this) return index;
        ++index;
    }
    return -1;
}

}  // namespace engine

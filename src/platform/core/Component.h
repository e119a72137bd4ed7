#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;
class Coroutine;
struct Collision2D;

/// Identifies a running coroutine or delayed call, for stopping it early.
struct ScheduledId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ScheduledId&) const = default;
};

/// Base of every behaviour attached to a scene object. The callbacks are no-ops for a subclass to
/// fill in; the engine decides when they run (see Engine), so a subclass never calls its base.
/// Subclass through `Behaviour<Derived>`, which provides the copy used by Instantiate.
class Component : public Object {
public:
    Component() = default;
    /// A copy starts a life of its own: attached to nothing, not awake, not started, no timers.
    Component(const Component& other) : Object(other), _enabled(other._enabled) { _callbacks = other._callbacks; }
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    /// Enabling or disabling runs OnEnable/OnDisable at once when the object is active and awake.
    void SetEnabled(bool enabled);
    /// Enabled, on an active object, and between OnEnable and OnDisable.
    bool isActiveAndEnabled() const { return _enabledState; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Runs the coroutine at once up to its first suspension; it then belongs to this component and
    /// ends, without running further, when the component or its object is destroyed or deactivated.
    ScheduledId StartCoroutine(Coroutine coroutine);
    void StopCoroutine(ScheduledId id);
    void StopAllCoroutines();
    /// Calls `fn` once `seconds` of scaled time have passed; owned like a coroutine.
    ScheduledId Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke();

    // Callbacks, in the order the engine runs them over a component's life.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Contacts that began in a physics step, delivered after the step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    /// A new press landed on a collider of this object.
    virtual void OnPointerDown() {}

    // Engine-internal notifications for platform components (physics, rendering).
    virtual void OnTransformParentChanged() {}
    virtual void OnLayerChanged() {}

    /// A fresh copy of this component, made by its copy constructor.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    /// Which per-frame callbacks a subclass fills in, so the frame loop skips the rest.
    enum Callback : uint8_t { HasUpdate = 1, HasLateUpdate = 2 };
    uint8_t _callbacks = HasUpdate | HasLateUpdate;

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false;
    bool _started = false;
    bool _startQueued = false;
    size_t _listIndex = 0;  // place in the engine's creation-ordered list
};

/// Base for game components: `class Bubble : public Behaviour<Bubble>`, or with an intermediate
/// base, `class BubbleBomb : public Behaviour<BubbleBomb, Projectile>`.
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    Behaviour() {
        if constexpr (std::is_same_v<decltype(&Derived::Update), void (Component::*)()>)
            this->_callbacks &= static_cast<uint8_t>(~Component::HasUpdate);
        if constexpr (std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>)
            this->_callbacks &= static_cast<uint8_t>(~Component::HasLateUpdate);
    }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

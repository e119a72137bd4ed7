#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/coroutine/Scheduler.h"

namespace engine {

class KeyValueStore;

/// The stages of a frame that platform systems (input, physics, animation, rendering) fill in.
enum class FrameStage {
    Input,    ///< 1: poll the pointer, touches and keys
    Physics,  ///< 3: fixed steps and contact callbacks
    Animate,  ///< 5: after coroutines and delayed calls: tweens, then animators
    Render,   ///< 7: camera, world renderers, UI
};

/// Builds a scene's objects. Objects it makes stay asleep until it returns; then the whole scene
/// wakes (Awake and OnEnable everywhere) before anything starts.
using SceneBuilder = std::function<void(Engine&)>;

struct ApplicationState {
    int targetFrameRate = -1;
    bool quitRequested = false;
};

/// One running game: its objects, scenes, clock, timers and generator. Static facades (Time,
/// Random, SceneManager, Application, Instantiate, Destroy) reach the engine made last, so a test
/// makes a fresh engine and gets a fresh world.
///
/// A frame (`Frame(realDelta)`) runs, in order: input; Start of components not yet started;
/// physics; Update in creation order; coroutines and delayed calls due, then animation; LateUpdate;
/// render; then the end of the frame: destructions, then a pending scene load.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine made last (and not yet destroyed). Engines end in the reverse order they were
    /// made; one that ends early is logged as an error and leaves the current one current.
    static Engine& Current();
    static bool HasCurrent();

    void Frame(float realDelta);

    // Objects
    /// A new object in the active scene, or under `parent` (a template's child is part of the
    /// template). Awake at once unless a scene or copy is being built.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// The root of a new template: it never wakes and outlives every scene load.
    SceneObject& CreateTemplate(std::string name);
    /// A deep copy of `original` at a world pose, under `parent`. Refs inside the copied tree are
    /// pointed at the copy; everything else (assets, scene objects, other templates) stays shared.
    SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    /// Same, at the original's own local pose.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    /// Marks for destruction at the end of this frame (or after `delay` seconds of scaled time).
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    /// Marks the root of this object's tree to outlive scene loads.
    void DontDestroyOnLoad(SceneObject& object);
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    /// The live root objects of the active scene and the survivors, in creation order.
    std::vector<SceneObject*> RootObjects() const;
    /// Every live object whose name matches, in creation order; templates excluded.
    SceneObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& object : _objects)
            if (object && !object->_isTemplate && object->_activeInHierarchy)
                if (auto* t = object->GetComponent<T>()) return t;
        return nullptr;
    }
    /// Every such component on live, active objects, in the objects' creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (auto& object : _objects)
            if (object && !object->_isTemplate && object->_activeInHierarchy)
                for (T* t : object->GetComponents<T>()) found.push_back(t);
        return found;
    }
    size_t ObjectCount() const;
    /// The scene is being taken down for a scene load or the engine's end: whatever is destroyed
    /// now goes with the scene, not by anything that happened in play.
    bool unloadingScene() const { return _unloadingScene; }

    // Scenes
    /// Registers a scene; build indices follow the order of registration.
    int RegisterScene(std::string name, SceneBuilder builder);
    bool RequestLoad(const std::string& name);
    bool RequestLoad(int buildIndex);
    /// Loads a scene immediately (between frames: at start-up, or in tests).
    void LoadSceneNow(int buildIndex);
    const Scene& activeScene() const { return _activeScene; }
    int sceneCount() const { return static_cast<int>(_scenes.size()); }

    // Timers
    ScheduledId StartCoroutine(Component& owner, Coroutine coroutine);
    ScheduledId Invoke(Component* owner, std::function<void()> fn, float seconds);
    Scheduler& scheduler() { return _scheduler; }

    // Services
    TimeState& time() { return _time; }
    RandomGenerator& random() { return _random; }
    ApplicationState& application() { return _application; }
    /// The player's durable store, when the program has opened one.
    KeyValueStore* store() const { return _store.get(); }
    void SetStore(std::unique_ptr<KeyValueStore> store);

    /// A platform system (physics world, input, audio, ...) that lives as long as this engine:
    /// made with `T(Engine&)` on first use, destroyed after every object is gone, newest first.
    template <class T>
    T& Service() {
        const size_t id = ServiceId<T>();
        if (id >= _services.size()) _services.resize(id + 1);
        if (!_services[id]) {
            auto made = std::make_shared<T>(*this);  // the void pointer keeps T's deleter
            _services[id] = made;
            _serviceOrder.push_back(id);
            return *made;
        }
        return *static_cast<T*>(_services[id].get());
    }
    /// The system if something has made it already, else null.
    template <class T>
    T* FindService() const {
        const size_t id = ServiceId<T>();
        return id < _services.size() ? static_cast<T*>(_services[id].get()) : nullptr;
    }

    /// Adds a platform system's work to a stage of the frame; stages run their hooks in the order
    /// they were added. The returned id removes it again.
    int AddHook(FrameStage stage, std::function<void()> hook);
    void RemoveHook(int id);

private:
    friend class SceneObject;
    friend class Component;

    SceneObject& NewObject(std::string name, Transform* parent, bool isTemplate);
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    SceneObject& CopyAndWake(const SceneObject& original, Transform* parent, const Pose* pose);
    SceneObject& CloneTree(const SceneObject& original, Transform* parent, CloneMap& map);
    void Wake(SceneObject& root);
    void WakeObject(SceneObject& object);
    void RefreshEnabledState(Component& component);
    void RegisterComponent(Component& component);
    void RunStarts();
    void RunUpdates(bool late);
    void RunHooks(FrameStage stage);
    void MarkForDestroy(SceneObject& object);
    void FlushDestroyed();
    void TearDown(std::vector<SceneObject*> objects, const std::vector<Component*>& components);
    void LoadPending();
    void UnloadAll(bool includeSurvivors);
    bool _unloadingScene = false;
    void CompactLists();
    static void HierarchyOrder(SceneObject& root, std::vector<SceneObject*>& out);
    static size_t NextServiceId();
    template <class T>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }

    std::vector<std::unique_ptr<SceneObject>> _objects;  // creation order; freed slots are null
    std::vector<Component*> _components;                 // creation order; freed slots are null
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    bool _listsDirty = false;
    int _building = 0;  // > 0 while a scene or a copy is being built: new objects stay asleep

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> _scenes;
    Scene _activeScene;
    std::optional<int> _pendingLoad;

    struct Hook {
        int id;
        FrameStage stage;
        std::function<void()> fn;
    };
    std::vector<Hook> _hooks;
    int _nextHookId = 1;

    Scheduler _scheduler;
    TimeState _time;
    RandomGenerator _random;
    ApplicationState _application;
    std::unique_ptr<KeyValueStore> _store;
    std::vector<std::shared_ptr<void>> _services;  // by ServiceId
    std::vector<size_t> _serviceOrder;             // creation order, for teardown newest first
    Engine* _previous = nullptr;
};

// Free functions on the running engine, for game code.
SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
void Destroy(SceneObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);
void DontDestroyOnLoad(SceneObject& object);

}  // namespace engine

/*
 * Runs the game frame by frame and owns its scene objects, services and scenes. Frame advances the
 * clocks, runs hooks, starts, updates and timers in a fixed order, and at its end frees what was
 * destroyed and loads a requested scene, so objects marked earlier in the frame can still be
 * reached until then. Copies and scene contents are built asleep and woken once their whole tree
 * exists. Objects and components sit in flat lists and know their own index; freeing leaves null
 * holes, which CompactLists closes afterwards.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

// The newest engine becomes the current one and remembers the one before it, so nested engines
// form a chain that the destructor unwinds.
Engine::Engine() : _previous(g_current) {
    g_current = this;
    _random.Seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

Engine::~Engine() {
    // Live objects go while the services still exist, because their handlers may need them:
    // AudioSource::OnDisable looks up the AudioSystem.
    UnloadAll(true);
    // Templates never woke, so they get no callbacks; free children before their parents.
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) it->reset();
    _objects.clear();
    _components.clear();
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services[*it].reset();
    if (g_current == this) {
        g_current = _previous;
        return;
    }
    // Ended while an engine made after it still runs: that one stays current, and is told to
    // return to this one's predecessor when it ends, never to this one.
    Log::Error("an engine ended while one made after it still runs: end engines in the reverse order they were made");
    for (Engine* e = g_current; e; e = e->_previous)
        if (e->_previous == this) {
            // With engines A, B and C made in that order and B ending first, C's predecessor
            // changes from B to A.
            e->_previous = _previous;
            break;
        }
}

size_t Engine::NextServiceId() {
    // One counter serves the whole process, so two engines never hand out the same id.
    static size_t next = 0;
    return next++;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) { _store = std::move(store); }

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Frame(float realDelta) {
    realDelta = std::max(0.0f, realDelta);
    // Counted at the start, so work scheduled between frames belongs to the frame before.
    ++_time.frameCount;
    _time.unscaledDeltaTime = realDelta;
    _time.unscaledTime += realDelta;
    _time.realtimeSinceStartup += realDelta;
    // Only scaled time is capped. After a long stall the game moves on by at most MAX_DELTA times
    // timeScale, while the unscaled clocks take the full step.
    _time.deltaTime = std::min(realDelta, TimeState::MAX_DELTA) * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.timeSinceLevelLoad += _time.deltaTime;

    // The store's writer cannot log from its own thread; what it found is said here.
    if (_store) _store->ReportSaveProblems();
    RunHooks(FrameStage::Input);
    RunStarts();
    RunHooks(FrameStage::Physics);
    RunUpdates(false);
    _scheduler.RunDue(_time.time, _time.frameCount);
    RunHooks(FrameStage::Animate);
    RunUpdates(true);
    RunHooks(FrameStage::Render);
    // Handlers run in here, so it comes after the last callbacks of the frame. Loading follows it,
    // when no update or hook of the old scene is still on the call stack.
    FlushDestroyed();
    LoadPending();
}

int Engine::AddHook(FrameStage stage, std::function<void()> hook) {
    _hooks.push_back({_nextHookId, stage, std::move(hook)});
    return _nextHookId++;
}

void Engine::RemoveHook(int id) {
    std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FrameStage stage) {
    // An index stays usable when a hook appends to _hooks and the vector moves its storage, and
    // the copied function stays alive if the hook removes itself.
    for (size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].stage == stage) {
            auto fn = _hooks[i].fn;  // a hook may add or remove hooks
            fn();
        }
}

void Engine::RunStarts() {
    // Components enabled while these Starts run wait for the next frame.
    auto queue = std::move(_startQueue);
    _startQueue.clear();
    for (Ref<Component>& ref : queue) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks below, so a component that is disabled now can be queued again
        // by RefreshEnabledState.
        c->_startQueued = false;
        if (c->_started || c->IsPendingDestroy() || c->_gameObject->IsPendingDestroy()) continue;
        if (!c->_enabledState) continue;  // queued again when next enabled
        // RunUpdates skips components without this flag. As it runs later in the same frame, the
        // first Update can follow Start without a frame between them.
        c->_started = true;
        c->Start();
    }
}

void Engine::RunUpdates(bool late) {
    const uint8_t flag = late ? Component::HasLateUpdate : Component::HasUpdate;
    // Components added meanwhile have not started, so stopping at the first count loses nothing.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        // The pointer is read from the list on each turn, since a callback that adds components
        // may move the vector's storage.
        Component* c = _components[i];
        if (!c || !(c->_callbacks & flag)) continue;
        if (!c->_started || !c->_enabledState || c->IsPendingDestroy() || c->_gameObject->IsPendingDestroy()) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& Engine::NewObject(std::string name, Transform* parent, bool isTemplate) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& object = *owned;
    // TearDown frees the object through this index, so it must match the slot filled on the next
    // line.
    object._listIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        SceneObject& parentObject = parent->gameObject();
        object._isTemplate = parentObject._isTemplate;
        // _building is above 0 inside a scene builder or a copy, so the object sleeps until its
        // tree is woken. A child of a sleeping parent sleeps too.
        object._asleep = parentObject._asleep || _building > 0;
        object._transform.Reparent(parent);
    } else {
        object._isTemplate = isTemplate;
        object._asleep = isTemplate || _building > 0;
    }
    object.RefreshActiveInHierarchy();
    return object;
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject& Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

void Engine::RegisterComponent(Component& component) {
    // A template's components keep the default index 0, which is not their slot; TearDown
    // therefore checks before it clears an entry.
    if (component._gameObject->_isTemplate) return;  // templates never update
    component._listIndex = _components.size();
    _components.push_back(&component);
}

SceneObject& Engine::CloneTree(const SceneObject& original, Transform* parent, CloneMap& map) {
    SceneObject& copy = NewObject(original.name, parent, false);
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    copy._transform._localPosition = original._transform._localPosition;
    copy._transform._localRotation = original._transform._localRotation;
    copy._transform._localScale = original._transform._localScale;
    copy._transform.MarkDirty();
    // NewObject worked out the active state before _activeSelf was copied, so it is worked out
    // again.
    copy.RefreshActiveInHierarchy();
    // Each original is paired with its copy. CopyAndWake uses the map only after the last child is
    // cloned, when references between any two parts of the tree have their pair.
    map.Add(original, copy);
    for (const auto& component : original._components) {
        std::unique_ptr<Component> clone = component->Clone();
        map.Add(*component, *clone);
        copy.Attach(std::move(clone));
    }
    for (Transform* child : original._transform.children()) CloneTree(child->gameObject(), &copy._transform, map);
    return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Transform* parent) {
    return CopyAndWake(original, parent, nullptr);
}

SceneObject& Engine::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
    const Pose pose{position, rotation};
    return CopyAndWake(original, parent, &pose);
}

SceneObject& Engine::CopyAndWake(const SceneObject& original, Transform* parent, const Pose* pose) {
    SceneObject* copy;
    {
        CloneMap map;
        ++_building;
        copy = &CloneTree(original, parent, map);
        map.RemapRecordedRefs();
        --_building;
    }
    // Place the copy before it wakes, so Awake sees where it stands.
    if (pose) copy->_transform.SetPositionAndRotation(pose->position, pose->rotation);
    // A copy made inside a scene builder takes _building from 1 to 2 and back to 1, so it stays
    // asleep and wakes with the scene. A copy under a sleeping parent waits for that parent.
    const bool stayAsleep = _building > 0 || (parent && parent->gameObject()._asleep);
    if (!stayAsleep) Wake(*copy);
    return *copy;
}

// Lists a parent before its children, depth first. Wake uses this order as it is; TearDown frees
// in reverse, so that children go before their parents.
void Engine::HierarchyOrder(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (size_t i = 0; i < root._transform._children.size(); ++i)
        HierarchyOrder(root._transform._children[i]->gameObject(), out);
}

void Engine::Wake(SceneObject& root) {
    std::vector<SceneObject*> order;
    HierarchyOrder(root, order);
    // The whole tree stops sleeping before the first Awake, so an Awake that instantiates
    // something under a later object gets a copy that wakes at once.
    for (SceneObject* object : order) object->_asleep = false;
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto& ref : refs)
        if (SceneObject* object = ref.Get()) WakeObject(*object);
}

void Engine::WakeObject(SceneObject& object) {
    // An inactive object is passed over, so its components get no Awake until this runs again
    // while it is active.
    if (object._asleep || object._isTemplate || !object._activeInHierarchy) return;
    // By index: Awake may add components to this object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (!c._awoken) {
            // Set before the call, so reaching WakeObject again from inside Awake does not run
            // Awake twice.
            c._awoken = true;
            c.Awake();
        }
        if (i < object._components.size()) RefreshEnabledState(*object._components[i]);
    }
}

void Engine::RefreshEnabledState(Component& c) {
    const SceneObject& object = *c._gameObject;
    const bool want = c._awoken && c._enabled && object._activeInHierarchy && !object._asleep && !object._isTemplate;
    if (want && !c._enabledState) {
        // The state changes before the callback. If OnEnable disables its own component, the
        // nested call sees it as enabled and runs OnDisable once.
        c._enabledState = true;
        // A component switched off and on again before its first Start keeps its one place in the
        // queue, and one that has started is never queued again.
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _startQueue.emplace_back(&c);
        }
        c.OnEnable();
    } else if (!want && c._enabledState) {
        c._enabledState = false;
        c.OnDisable();
    }
}

void Engine::SetEnabled(Component& component, bool enabled) {
    component._enabled = enabled;
    if (component._gameObject) RefreshEnabledState(component);
}

void Engine::SetActive(SceneObject& object, bool active) {
    if (object._activeSelf == active) return;
    object._activeSelf = active;
    object.RefreshActiveInHierarchy();
}

// The mark goes on the root, since UnloadAll looks only at roots. The whole tree therefore
// survives, even when a child is passed in.
void Engine::DontDestroyOnLoad(SceneObject& object) { object._transform.root().gameObject()._survivesSceneLoad = true; }

std::vector<SceneObject*> Engine::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& object : _objects)
        if (object && !object->_isTemplate && !object->_transform.parent()) roots.push_back(object.get());
    return roots;
}

SceneObject* Engine::Find(const std::string& name) const {
    // The list keeps creation order, so of several active objects with the same name the oldest is
    // returned.
    for (auto& object : _objects)
        if (object && !object->_isTemplate && object->_activeInHierarchy && object->name == name) return object.get();
    return nullptr;
}

size_t Engine::ObjectCount() const {
    size_t n = 0;
    for (auto& object : _objects) n += object ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(SceneObject& object, float delay) {
    if (delay > 0.0f) {
        // The delayed call holds a Ref, so it does nothing if the object has been freed by then.
        // The delay counts in scaled time, and with no owner the call does not end with any
        // component.
        Ref<SceneObject> target = &object;
        _scheduler.Invoke(
            nullptr,
            [this, target] {
                if (SceneObject* o = target.Get()) Destroy(*o);
            },
            delay, _time.time, _time.frameCount);
        return;
    }
    MarkForDestroy(object);
}

void Engine::Destroy(Component& component, float delay) {
    if (delay > 0.0f) {
        Ref<Component> target = &component;
        _scheduler.Invoke(
            nullptr,
            [this, target] {
                if (Component* c = target.Get()) Destroy(*c);
            },
            delay, _time.time, _time.frameCount);
        return;
    }
    if (component._pendingDestroy) return;
    // The mark takes effect at once, as RunStarts and RunUpdates skip marked components; the
    // memory stays until FlushDestroyed.
    component._pendingDestroy = true;
    _componentDestroyQueue.emplace_back(&component);
}

void Engine::MarkForDestroy(SceneObject& object) {
    if (object._pendingDestroy) return;
    std::vector<SceneObject*> subtree;
    HierarchyOrder(object, subtree);
    for (SceneObject* o : subtree) {
        o->_pendingDestroy = true;
        for (auto& c : o->_components) c->_pendingDestroy = true;
    }
    // Only the top of the tree is queued. FlushDestroyed walks the tree again, so children added
    // after the marking are included.
    _destroyQueue.emplace_back(&object);
}

void Engine::FlushDestroyed() {
    // Handlers that run here may destroy more (a destroy handler that removes a phase): loop until
    // nothing is left.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Both queues are emptied before any handler runs, so whatever a handler destroys lands in
        // the next round.
        auto roots = std::move(_destroyQueue);
        auto loose = std::move(_componentDestroyQueue);
        _destroyQueue.clear();
        _componentDestroyQueue.clear();

        std::vector<SceneObject*> objects;
        std::unordered_set<SceneObject*> seen;
        for (auto& ref : roots) {
            SceneObject* root = ref.Get();
            // A child destroyed on its own before its parent in the same frame is met twice, once
            // as a root and once in the parent's tree; `seen` keeps it to one entry.
            if (!root || seen.count(root)) continue;
            std::vector<SceneObject*> subtree;
            HierarchyOrder(*root, subtree);
            for (SceneObject* o : subtree)
                if (seen.insert(o).second) objects.push_back(o);
        }
        std::vector<Component*> components;
        // A component whose object is dying too is left out, because it is freed with that object.
        for (auto& ref : loose)
            if (Component* c = ref.Get(); c && !seen.count(c->_gameObject)) components.push_back(c);
        TearDown(std::move(objects), components);
    }
    // Waits for the last round, since TearDown finds list slots by index and compacting moves
    // them.
    CompactLists();
}

void Engine::TearDown(std::vector<SceneObject*> objects, const std::vector<Component*>& loose) {
    std::vector<Ref<Component>> dying;
    for (SceneObject* o : objects)
        for (auto& c : o->_components) dying.emplace_back(c.get());
    for (Component* c : loose) dying.emplace_back(c);

    // Every dying component lets go (OnDisable) before any is told it is destroyed, so no destroy
    // handler raises an event into a subscriber that is itself going.
    for (auto& ref : dying)
        if (Component* c = ref.Get(); c && c->_enabledState) {
            // Cleared first, so a handler that disables the component again does not cause a
            // second OnDisable.
            c->_enabledState = false;
            c->OnDisable();
        }
    std::unordered_set<const Component*> owners;
    for (auto& ref : dying)
        if (Component* c = ref.Get()) owners.insert(c);
    // Timers stop after the OnDisable calls, so those started by such a handler are stopped as
    // well, and before OnDestroy.
    _scheduler.StopOwnedByAny(owners);
    for (auto& ref : dying)
        if (Component* c = ref.Get(); c && c->_awoken) c->OnDestroy();

    // Free loose components (nothing is freed anywhere else, so these are all still there).
    for (Component* c : loose) {
        // The slot is set to null, not erased, which keeps the indices of all other components
        // right until CompactLists.
        if (c->_listIndex < _components.size() && _components[c->_listIndex] == c) _components[c->_listIndex] = nullptr;
        auto& list = c->_gameObject->_components;
        list.erase(std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }));
        _listsDirty = true;
    }

    // Free objects, children first. A child added to a dying object by a handler above did not
    // go through the callbacks: move it out and destroy it properly in the next round.
    std::unordered_set<SceneObject*> batch(objects.begin(), objects.end());
    std::vector<Ref<SceneObject>> refs(objects.begin(), objects.end());
    for (auto& ref : refs)
        if (SceneObject* o = ref.Get())
            for (Transform* child : std::vector<Transform*>(o->_transform._children))
                if (!batch.count(&child->gameObject())) {
                    // Reparent takes the child out of its parent's list, so the loop walks a copy
                    // of that list.
                    child->Reparent(nullptr);
                    // MarkForDestroy returns at once for a marked object, so the mark must go for
                    // the child to be queued.
                    child->gameObject()._pendingDestroy = false;
                    MarkForDestroy(child->gameObject());
                }
    // Only the top of a dying tree leaves a living parent: unlink those before anything is freed.
    // The batch is not always parents before children (a bubble destroyed before its formation in
    // the same frame comes first), so no parent may be looked at once freeing has begun; inside
    // the tree nothing looks at a freed relative again, so no per-child unlinking is needed.
    for (auto& ref : refs)
        if (SceneObject* o = ref.Get()) {
            Transform* parent = o->_transform.parent();
            if (parent && !batch.count(&parent->gameObject())) o->_transform.Reparent(nullptr);
        }
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        SceneObject* o = it->Get();
        if (!o) continue;
        // The components are freed with their object just below, so their entries in the engine's
        // list must be cleared before that.
        for (auto& c : o->_components)
            if (!o->_isTemplate && c->_listIndex < _components.size() && _components[c->_listIndex] == c.get())
                _components[c->_listIndex] = nullptr;
        _objects[o->_listIndex].reset();
        _listsDirty = true;
    }
}

void Engine::CompactLists() {
    if (!_listsDirty) return;
    _listsDirty = false;
    std::erase(_objects, nullptr);
    // Closing holes moves later entries forward: in A, null, C the index of C goes from 2 to 1.
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_listIndex = i;
    std::erase(_components, nullptr);
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->_listIndex = i;
}

// ---------------------------------------------------------------------------------------------
// Scenes

int Engine::RegisterScene(std::string name, SceneBuilder builder) {
    _scenes.push_back({std::move(name), std::move(builder)});
    // The build index is the position in _scenes, so the first scene registered gets 0.
    return static_cast<int>(_scenes.size()) - 1;
}

bool Engine::RequestLoad(const std::string& name) {
    for (size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].name == name) return RequestLoad(static_cast<int>(i));
    Log::Error("no scene named '" + name + "' is registered");
    return false;
}

bool Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    // Only notes the wish; LoadPending acts on it at the end of the frame. A second request before
    // then replaces the first.
    _pendingLoad = buildIndex;
    return true;
}

void Engine::UnloadAll(bool includeSurvivors) {
    _unloadingScene = true;
    for (auto& object : _objects)
        if (object && !object->_isTemplate && !object->_transform.parent() &&
            (includeSurvivors || !object->_survivesSceneLoad))
            MarkForDestroy(*object);
    FlushDestroyed();
    _unloadingScene = false;
}

// Frees the old scene's objects before it returns, so the caller must not be a callback of one of
// them.
void Engine::LoadSceneNow(int buildIndex) {
    _pendingLoad = buildIndex;
    LoadPending();
}

void Engine::LoadPending() {
    if (!_pendingLoad) return;
    const int index = *_pendingLoad;
    // Cleared before the builder runs, so a load requested by the new scene itself stays pending
    // until the next frame ends.
    _pendingLoad.reset();
    if (index < 0 || index >= sceneCount()) return;
    UnloadAll(false);
    _activeScene = {_scenes[static_cast<size_t>(index)].name, index};
    _time.timeSinceLevelLoad = 0.0;
    ++_building;
    try {
        _scenes[static_cast<size_t>(index)].builder(*this);
    } catch (...) {
        // The count must drop on failure too, or everything created later would stay asleep.
        --_building;
        throw;
    }
    --_building;
    // The whole scene is awake and enabled before anything in it starts (next frame).
    std::vector<Ref<SceneObject>> roots;
    // Sleeping roots are collected before any is woken, because an Awake may create objects and
    // move the storage of _objects.
    for (auto& object : _objects)
        if (object && object->_asleep && !object->_isTemplate && !object->_transform.parent())
            roots.emplace_back(object.get());
    for (auto& ref : roots)
        if (SceneObject* root = ref.Get(); root && root->_asleep) Wake(*root);
    // Whatever led here (a win, a purchase) and the new scene's own writes are on disk before it plays.
    if (_store) _store->Flush();
}

// ---------------------------------------------------------------------------------------------
// Timers

ScheduledId Engine::StartCoroutine(Component& owner, Coroutine coroutine) {
    if (!owner._gameObject || !owner._gameObject->_activeInHierarchy || owner._gameObject->_asleep) {
        Log::Warning("a coroutine can't start on an inactive or sleeping object ('" +
                     (owner._gameObject ? owner._gameObject->name : std::string()) + "')");
        // The empty id tests as false, so a caller can tell that nothing was started.
        return {};
    }
    return _scheduler.Start(owner, std::move(coroutine), _time.time, _time.frameCount);
}

ScheduledId Engine::Invoke(Component* owner, std::function<void()> fn, float seconds) {
    // The owner may be null, as in a delayed Destroy, and its state is not checked here as
    // StartCoroutine does.
    return _scheduler.Invoke(owner, std::move(fn), seconds, _time.time, _time.frameCount);
}

// ---------------------------------------------------------------------------------------------
// Free functions

SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent) {
    // The engine is taken from the object, not from Current(), so the call reaches the right one
    // when several exist.
    return original.engine().Instantiate(original, position, rotation, parent);
}
SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    return original.engine().Instantiate(original, parent);
}
void Destroy(SceneObject& object, float delay) { object.engine().Destroy(object, delay); }
void Destroy(Component& component, float delay) { component.gameObject().engine().Destroy(component, delay); }
void DontDestroyOnLoad(SceneObject& object) { object.engine().DontDestroyOnLoad(object); }

}  // namespace engine

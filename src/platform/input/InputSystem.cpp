/*
 * Turns SDL events and scripted calls into one queue of input events and applies them once per
 * frame, in the order they were queued. Poll runs from the engine's input-stage hook: it clears
 * the last frame's edges, drains SDL through Queue, then hands each queued event to Apply. Only
 * Apply changes which buttons and keys count as held, so live, scripted and injected input behave
 * alike. Between a press and its release, _ownedByUi remembers who took the press and steers the
 * moves and the release that follow.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include <SDL.h>

#include "platform/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : _engine(engine) {
    // The hook captures this, so the object must stay alive at the same address for as long as the
    // engine can run the stage.
    _engine.AddHook(FrameStage::Input, [this] { Poll(); });
}

void InputSystem::Press(glm::vec2 p) { _queue.push_back({Kind::Press, p}); }
void InputSystem::Move(glm::vec2 p) { _queue.push_back({Kind::Move, p}); }
void InputSystem::Release(glm::vec2 p) { _queue.push_back({Kind::Release, p}); }
// Keys are stored as the same int32_t codes SDL delivers, so scripted and live events for one key
// meet in the same sets.
void InputSystem::PressKey(KeyCode key) { _queue.push_back({Kind::KeyDown, {}, static_cast<int32_t>(key)}); }
void InputSystem::ReleaseKey(KeyCode key) { _queue.push_back({Kind::KeyUp, {}, static_cast<int32_t>(key)}); }
void InputSystem::PressSecondary(glm::vec2 p) { _queue.push_back({Kind::SecondaryPress, p}); }
void InputSystem::ReleaseSecondary(glm::vec2 p) { _queue.push_back({Kind::SecondaryRelease, p}); }
void InputSystem::Scroll(float notches) { _queue.push_back({Kind::Wheel, {0.0f, notches}}); }

KeyCode InputSystem::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c == '~') c = '`';
        // KeyCode letters are lower-case ASCII, so "A" becomes 97, which is KeyCode::A.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Going through unsigned char keeps a byte above 127 from turning into a negative code.
        return static_cast<KeyCode>(static_cast<unsigned char>(c));
    }
    // SDL needs a terminated string, which a string_view does not promise. For a name it does not
    // know SDL returns 0, the value of KeyCode::None.
    const std::string copy(name);
    return static_cast<KeyCode>(SDL_GetKeyFromName(copy.c_str()));
}

glm::vec2 InputSystem::FromWindow(uint32_t windowId, float x, float y) const {
    // Window points to output pixels (they differ on high-density displays), then flip y.
    const glm::ivec2 output = _engine.Service<Graphics>().screenSize();
    // Stays 1 when the window is not found or reports a zero size, which also avoids dividing by
    // zero.
    glm::vec2 scale(1.0f);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) scale = glm::vec2(output) / glm::vec2(float(w), float(h));
    }
    // Clamping holds a pointer dragged outside the window on the edge pixel. In an 800 x 600
    // window with 1600 x 1200 output, (100, 50) scales to (200, 100) and comes back as (200,
    // 1099).
    const float px = std::clamp(x * scale.x, 0.0f, float(output.x - 1));
    const float py = std::clamp(y * scale.y, 0.0f, float(output.y - 1));
    return {px, float(output.y - 1) - py};
}

glm::vec2 InputSystem::FromFinger(float x, float y) const {
    // Finger coordinates are 0..1 of the window; 1.0 lies past the last pixel.
    const glm::ivec2 output = _engine.Service<Graphics>().screenSize();
    const float px = std::clamp(x * float(output.x), 0.0f, float(output.x - 1));
    const float py = std::clamp(y * float(output.y), 0.0f, float(output.y - 1));
    return {px, float(output.y - 1) - py};
}

void InputSystem::Queue(const SDL_Event& e) {
    // An event the window takes goes no further, so not even the quit and flush handling below
    // sees it.
    if (_window && _window->HandleEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (auto* graphics = _engine.FindService<Graphics>()) graphics->InvalidateTextures();
            return;
        case SDL_WINDOWEVENT:
        case SDL_APP_WILLENTERBACKGROUND:
            // A player who switches away may never come back (a phone ends a game in the background).
            if (e.type == SDL_APP_WILLENTERBACKGROUND || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // This comes before the check for ignored live input, so the store is flushed
                // during a replay too.
                if (KeyValueStore* store = _engine.store()) store->Flush();
            }
            if (_liveIgnored) break;
            // A browser tab switched away or a locked phone hides the page without always taking
            // the focus.
            if (e.type == SDL_APP_WILLENTERBACKGROUND || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                _queue.push_back({Kind::Leave});
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                _queue.push_back({Kind::Return});
            // Window events match no case in the second switch, so leaving this one ends their
            // handling.
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!_liveIgnored) _queue.push_back({Kind::Return});
            return;
        default: break;
    }
    // A replay owns the pointer and the keys: the player's own input must not reach the game.
    if (_liveIgnored) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The finger cases queue the same touch, so accepting SDL's mouse copy as well would
            // report it twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                _queue.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::SecondaryPress : Kind::SecondaryRelease,
                                  FromWindow(e.button.windowID, float(e.button.x), float(e.button.y))});
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT) break;
            _queue.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                              FromWindow(e.button.windowID, float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            _queue.push_back({Kind::Move, FromWindow(e.motion.windowID, float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
            // The finger is claimed when its event is queued, not when it is applied, so a second
            // finger in the same batch is already turned away here.
            if (_finger >= 0) break;
            _finger = static_cast<int64_t>(e.tfinger.fingerId);
            _queue.push_back({Kind::Press, FromFinger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) == _finger)
                _queue.push_back({Kind::Move, FromFinger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) != _finger) break;
            _finger = -1;
            _queue.push_back({Kind::Release, FromFinger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its turn with the sign reversed; negating it keeps up
            // positive, so a flipped -1.5 is queued as 1.5.
            _queue.push_back(
                {Kind::Wheel,
                 {0.0f, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY}});
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is dropped here so that holding a key does not fill the queue, and any
            // recording, with events Apply would ignore.
            if (!e.key.repeat) _queue.push_back({Kind::KeyDown, {}, e.key.keysym.sym});
            break;
        case SDL_KEYUP: _queue.push_back({Kind::KeyUp, {}, e.key.keysym.sym}); break;
        default: break;
    }
}

void InputSystem::Poll() {
    // Edges and wheel notches last one frame; the held flags and the pointer position carry over.
    _gameDown = _gameUp = false;
    _keysDown.clear();
    _keysUp.clear();
    _keysDownInOrder.clear();
    _secondaryDown = _secondaryUp = false;
    _wheel = 0.0f;
    // Without SDL's event subsystem only the polling is skipped; scripted input is still applied
    // below.
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Queue(event);
    }
    // Handlers may queue more input (a replay, a test); that belongs to the next frame.
    std::vector<InputEvent> events;
    // Walking a separate vector also keeps the loop valid, since a push_back into the one being
    // walked could move its storage.
    events.swap(_queue);
    for (const InputEvent& event : events) {
        Apply(event);
        // Listeners run after Apply and so see the updated state. They also hear events that Apply
        // ignored, such as a second Press while one is held.
        OnApplied.Invoke(event);
    }
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
        case Kind::Press:
            // A press during a press is ignored, so the first one keeps its owner until the
            // release.
            if (_pressed) break;
            _pressed = true;
            _position = event.point;
            // The owner is settled once, here. With no UI handler set, the press goes to the game.
            _ownedByUi = _ui.press && _ui.press(event.point);
            if (!_ownedByUi) {
                _gameDown = true;
                // New game presses land on the collider under them, as the main camera sees it.
                if (const Graphics* graphics = _engine.FindService<Graphics>();
                    graphics && _engine.FindService<PhysicsWorld>())
                    if (const Camera* camera = graphics->mainCamera())
                        PressColliderAt(glm::vec2(camera->ScreenToWorldPoint({event.point, 0.0f})));
                OnGamePressBegan.Invoke(event.point);
            }
            break;
        case Kind::Move:
            _position = event.point;
            if (_pressed && _ownedByUi && _ui.move) _ui.move(event.point);
            break;
        case Kind::Release:
            // A release without a press is dropped, so _gameUp is raised only for a press the game
            // received.
            if (!_pressed) break;
            _position = event.point;
            _pressed = false;
            if (_ownedByUi) {
                if (_ui.release) _ui.release(event.point);
            } else {
                // A press and release applied in the same frame leave both _gameDown and _gameUp
                // set while GetButton is already false, so a quick tap is not lost.
                _gameUp = true;
            }
            _ownedByUi = false;
            break;
        case Kind::KeyDown:
            // insert reports true only for a key that was not held, so a repeated KeyDown makes no
            // new edge. Down, up, down within one frame puts the key in _keysDown once but in
            // _keysDownInOrder twice.
            if (_keysHeld.insert(event.key).second) {
                _keysDown.insert(event.key);
                _keysDownInOrder.push_back(event.key);
            }
            break;
        case Kind::KeyUp:
            // erase returns 0 for a key that was not held, so a stray KeyUp raises no edge.
            if (_keysHeld.erase(event.key)) _keysUp.insert(event.key);
            break;
        case Kind::Leave: OnPlayerLeft.Invoke(); break;
        case Kind::Return: OnPlayerReturned.Invoke(); break;
        case Kind::SecondaryPress:
            _position = event.point;
            // Only the change from up to down raises the edge, though a repeated press still moves
            // the pointer.
            if (!_secondaryHeld) _secondaryHeld = _secondaryDown = true;
            break;
        case Kind::SecondaryRelease:
            _position = event.point;
            if (_secondaryHeld) {
                _secondaryHeld = false;
                _secondaryUp = true;
            }
            break;
        // Notches add up within a frame: 1, 1 and -0.5 give 1.5.
        case Kind::Wheel: _wheel += event.point.y; break;
    }
}

SceneObject* InputSystem::PressColliderAt(glm::vec2 worldPoint) {
    Collider2D* pressed = nullptr;
    PhysicsWorld& physics = _engine.Service<PhysicsWorld>();
    // The strict comparison keeps the earlier collider on a tie: with z of 0, -1 and -1 the second
    // one is pressed.
    for (Collider2D* c : physics.OverlapPointAll(worldPoint, ~LayerMask::Of(Layers::IgnoreRaycast)))
        if (!pressed || c->transform().position().z < pressed->transform().position().z) pressed = c;
    if (!pressed) return nullptr;
    SceneObject& object = pressed->gameObject();
    NotifyComponents(object, [](Component& c) { c.OnPointerDown(); });
    return &object;
}

}  // namespace engine

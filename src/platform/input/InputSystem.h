#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/events/Event.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

namespace engine {

class Engine;
class SceneObject;
class Window;

/// The pointer, touches and keys of one engine (`engine.Service<InputSystem>()`), read at the
/// input stage of each frame. Everything arrives as queued events, applied in order at the next
/// input stage: the window's SDL events and scripted ones from tests (Press / Move / Release at
/// screen points) take the same path. Screen points are pixels with (0, 0) at the bottom left.
///
/// The pointer is button 0: the mouse's left button or the first finger down (later fingers are
/// ignored until it lifts; SDL's touch-made mouse events are dropped). A press that begins on a UI
/// control belongs to the UI: for that whole press the game's polling (Button / Down / Up) sees
/// nothing. Every other new press goes to the collider under it (see PressColliderAt, as the main
/// camera sees the point) and is then announced through `OnGamePressBegan`.
class InputSystem {
public:
    /// One piece of input as it is applied: a pointer press, move or release at a screen point,
    /// a key going down or up, or the player switching away and back (which the game answers with
    /// a pause, so a replay must meet it in the same frame as the recording did). The mouse's right
    /// button (SecondaryPress / SecondaryRelease at a screen point) and its wheel (Wheel, the
    /// notches in point.y, up positive) are for the desktop's tools; the game itself reads neither.
    struct InputEvent {
        enum class Kind {
            Press,
            Move,
            Release,
            KeyDown,
            KeyUp,
            Leave,
            Return,
            SecondaryPress,
            SecondaryRelease,
            Wheel
        };
        Kind kind;
        glm::vec2 point{0.0f};
        int32_t key = 0;
        bool operator==(const InputEvent&) const = default;
    };

    explicit InputSystem(Engine& engine);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Queued events, applied at the next input stage.
    void Press(glm::vec2 screenPoint);
    void Move(glm::vec2 screenPoint);
    void Release(glm::vec2 screenPoint);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// The mouse's right button at a screen point (it moves the pointer as a Move would).
    void PressSecondary(glm::vec2 screenPoint);
    void ReleaseSecondary(glm::vec2 screenPoint);
    /// The wheel turned by `notches` (up or away from the user positive).
    void Scroll(float notches);
    /// Any recorded event, for replays.
    void Inject(const InputEvent& event) { _queue.push_back(event); }
    /// Every event as it is applied at the input stage, whatever its source (a recorder listens).
    Event<const InputEvent&> OnApplied;
    /// Translates one SDL event into queued input (pointer, touch, keys). The window takes its
    /// own first (the fullscreen keys); window and render events (quit, render target resets,
    /// switching away and back) are handled at once.
    void Queue(const SDL_Event& event);
    /// While set, the window's pointer, touch and key events are dropped (a replay must not be
    /// disturbed by the player's mouse); quitting and render resets still work.
    void IgnoreLiveInput(bool ignore) { _liveIgnored = ignore; }
    bool liveInputIgnored() const { return _liveIgnored; }
    /// The game's window, which takes its own keys and sizes before the game sees the event
    /// (`Window::HandleEvent`), or null. It must outlive its use here.
    void SetWindow(Window* window) { _window = window; }

    /// The player has switched away: the window lost its focus or was minimised, or the app is
    /// going to the background (a phone). Raised at the input stage as a queued Leave event (so a
    /// recorder writes it down), after the store was flushed; may come twice for one switch (focus
    /// lost, then minimised). While a replay owns the input only the recording's own Leave raises
    /// it, so the replay pauses where the recorded game did.
    Event<> OnPlayerLeft;
    /// The window has its focus again, or the app is back in the foreground.
    Event<> OnPlayerReturned;

    // This frame, as the game sees it.
    bool GetButton() const { return _pressed && !_ownedByUi; }
    bool GetButtonDown() const { return _gameDown; }
    bool GetButtonUp() const { return _gameUp; }
    glm::vec2 pointerPosition() const { return _position; }
    /// A press is in progress, whoever owns it.
    bool pointerHeld() const { return _pressed; }
    bool pressOwnedByUi() const { return _pressed && _ownedByUi; }
    bool GetKey(KeyCode key) const { return _keysHeld.count(static_cast<int32_t>(key)) != 0; }
    bool GetKeyDown(KeyCode key) const { return _keysDown.count(static_cast<int32_t>(key)) != 0; }
    bool GetKeyUp(KeyCode key) const { return _keysUp.count(static_cast<int32_t>(key)) != 0; }
    /// A key or a game press is held.
    bool anyKey() const { return !_keysHeld.empty() || GetButton(); }
    bool anyKeyDown() const { return !_keysDown.empty() || _gameDown; }
    /// The keys that went down this frame, in the order they did (typing into a field).
    const std::vector<int32_t>& keysDownInOrder() const { return _keysDownInOrder; }
    /// Either Control key, or either Shift key, is held.
    bool controlHeld() const { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }
    bool shiftHeld() const { return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift); }
    /// The right mouse button: held, and pressed or released during this frame's input stage.
    bool GetSecondaryButton() const { return _secondaryHeld; }
    bool GetSecondaryButtonDown() const { return _secondaryDown; }
    bool GetSecondaryButtonUp() const { return _secondaryUp; }
    /// The wheel's notches this frame (up positive).
    float wheelNotches() const { return _wheel; }

    /// Key names: one character ("~", "a", "1"; "~" is the back-quote key it shares) or an SDL
    /// key name ("Space", "Escape", "Return"). Unknown names give KeyCode::None.
    static KeyCode KeyFromName(std::string_view name);

    /// How the UI takes part: asked on every new press whether a control under the point takes
    /// it; told where a press it owns moves and ends.
    struct UiHandler {
        std::function<bool(glm::vec2)> press;
        std::function<void(glm::vec2)> move;
        std::function<void(glm::vec2)> release;
    };
    void SetUiHandler(UiHandler handler) { _ui = std::move(handler); }

    /// Raised during the input stage with the screen point of each new press that the UI did not
    /// take, after the collider under it was pressed.
    Event<glm::vec2> OnGamePressBegan;

    /// A new press at a world point: sends OnPointerDown to the enabled components of the object
    /// whose collider is under it (a physics point query; the nearest to the camera, smallest z,
    /// when several are; layer 2 is never pressed). Returns that object, or null.
    SceneObject* PressColliderAt(glm::vec2 worldPoint);

private:
    using Kind = InputEvent::Kind;
    void Poll();
    void Apply(const InputEvent& event);
    glm::vec2 FromWindow(uint32_t windowId, float x, float y) const;
    glm::vec2 FromFinger(float x, float y) const;

    Engine& _engine;
    std::vector<InputEvent> _queue;
    UiHandler _ui;
    bool _pressed = false;
    bool _ownedByUi = false;
    bool _gameDown = false, _gameUp = false;
    glm::vec2 _position{0.0f};
    int64_t _finger = -1;  // the finger that is button 0, or -1
    bool _liveIgnored = false;
    Window* _window = nullptr;
    std::unordered_set<int32_t> _keysHeld, _keysDown, _keysUp;
    std::vector<int32_t> _keysDownInOrder;
    bool _secondaryHeld = false, _secondaryDown = false, _secondaryUp = false;
    float _wheel = 0.0f;
};

}  // namespace engine

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;
class Graphics;
class Selectable;

/// The UI of one engine (`engine.Service<UISystem>()`, made by the first canvas): lays out and
/// draws the canvases at the render stage after the world, and takes the presses that begin on
/// its controls (through the input service) until they end.
class UISystem {
public:
    explicit UISystem(Engine& engine);
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// Computes every rectangle and matrix for the current screen (done before drawing and before
    /// a press is tested, so a control made this frame can be hit).
    void Layout();
    /// The topmost interactable control under a screen point, or null.
    Selectable* ControlAt(glm::vec2 screenPoint);
    /// The control that owns the press in progress, if any.
    Selectable* pressOwner() const { return _owner.Get(); }

private:
    struct Drawn {
        Graphic* graphic;
        glm::mat4 localToScreen;  // of its own RectTransform, else of the nearest above it
        UiRect rect;
    };
    struct Control {
        Selectable* control;
        RectTransform* rect;
    };
    void Render();
    /// `screenRect` is the whole output in the parent's units, for a child that covers the screen;
    /// null below a canvas's direct children.
    void LayoutTree(Transform& node, const glm::mat4& parentToScreen, const UiRect& parentRect,
                    const UiRect* screenRect = nullptr);
    bool Press(glm::vec2 p);
    void Move(glm::vec2 p);
    void Release(glm::vec2 p);
    glm::vec2 ToLocal(const RectTransform& rect, glm::vec2 screen, bool& inside) const;

    Engine& _engine;
    Graphics& _graphics;
    std::vector<Canvas*> _canvases;  // enabled canvases; each removes itself when disabled
    std::vector<Drawn> _drawList;    // valid from a layout until the frame's end
    std::vector<Control> _controls;  // in drawing order: the last is on top
    Ref<Selectable> _owner;
    Ref<RectTransform> _ownerRect;
};

}  // namespace engine

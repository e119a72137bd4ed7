/*
 * Turns the registered canvases into two flat lists, one of graphics to draw and one of controls
 * to press, and serves both the render hook and the pointer handlers from them. Layout rebuilds
 * the lists from scratch and writes each visited RectTransform's rectangle and matrix, which
 * ToLocal later reads. Render lays out and draws; Press lays out and picks a control, which then
 * owns the pointer through Move until Release.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace engine {

UISystem::UISystem(Engine& engine) : _engine(engine), _graphics(engine.Service<Graphics>()) {
    // Made after Graphics, so this hook draws after the world.
    _engine.AddHook(FrameStage::Render, [this] { Render(); });
    // The hook and these handlers capture this, so the system must stay alive and in place as long
    // as they can be called. The result of Press tells the input side whether a control took the
    // press.
    _engine.Service<InputSystem>().SetUiHandler({[this](glm::vec2 p) { return Press(p); },
                                                 [this](glm::vec2 p) { Move(p); },
                                                 [this](glm::vec2 p) { Release(p); }});
}

void UISystem::Register(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    // Both lists may still name elements of the canvas being removed; the next Layout fills them
    // again.
    _drawList.clear();
    _controls.clear();
}

void UISystem::Layout() {
    _drawList.clear();
    _controls.clear();
    // Sorting a copy leaves the registration order alone. Lower sortingOrder comes first and so
    // lies beneath; equal ones fall back to the serial.
    std::vector<Canvas*> canvases = _canvases;
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        return std::tie(a->sortingOrder, a->_serial) < std::tie(b->sortingOrder, b->_serial);
    });
    const glm::vec2 screen(_graphics.screenSize());
    const PlayColumn::Rect column = _graphics.playColumn();
    for (Canvas* canvas : canvases) {
        SceneObject& object = canvas->gameObject();
        glm::mat4 toScreen(1.0f);
        UiRect root;
        UiRect whole;  // the whole output, in the canvas's units
        if (canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
            // An overlay lays out in the play column, so the HUD keeps its place and its size
            // against the board on every screen shape; what must reach the edges asks for it.
            const float s = canvas->scaleFactor();
            // Dividing by s and scaling by s cancel out: with s = 0.5 a column from pixel 100 to
            // 640 is 200 to 1280 in canvas units, and maps back to the same pixels.
            toScreen = glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
            root = {column.min / s, column.max() / s};
            whole = {{0.0f, 0.0f}, screen / s};
        } else {
            Camera* camera = Camera::main();
            // Without a main camera a world canvas adds nothing to either list, and its elements
            // keep their previous rectangles.
            if (!camera) continue;
            const RectTransform* own = object.GetComponent<RectTransform>();
            const glm::vec2 size = own ? own->sizeDelta : glm::vec2(100.0f);
            const glm::vec2 pivot = own ? own->pivot : glm::vec2(0.5f);
            toScreen = camera->worldToScreenMatrix() * object.transform().renderMatrix();
            // The pivot is the origin here: 200 units wide with a pivot of 0.25 runs from -50 to
            // 150.
            root = {-pivot * size, (1.0f - pivot) * size};
        }
        if (auto* rect = object.GetComponent<RectTransform>()) {
            rect->_rect = root;
            rect->_localToScreen = toScreen;
        }
        const bool overlay = canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        // The canvas's own graphics (a full-screen tint, say), then its children.
        for (auto& component : object.components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled())
                _drawList.push_back({graphic, toScreen, overlay ? whole : root});
        // Only direct children receive the whole output; the recursion in LayoutTree does not pass
        // it on, which confines coverScreen to this level.
        for (Transform* child : object.transform().children())
            LayoutTree(*child, toScreen, root, overlay ? &whole : nullptr);
    }
}

// Visits a node before its children, so the draw list ends up in hierarchy order and a parent's
// rectangle is known before it is needed. An inactive object drops its whole subtree.
void UISystem::LayoutTree(Transform& node, const glm::mat4& parentToScreen, const UiRect& parentRectIn,
                          const UiRect* screenRect) {
    SceneObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    // Must come before the children are visited, since it sets the anchors that the fill and
    // handle are laid out from further down.
    if (auto* slider = object.GetComponent<Slider>()) slider->ApplyToRects();
    RectTransform* rect = object.GetComponent<RectTransform>();
    const UiRect& parentRect = rect && rect->coverScreen && screenRect ? *screenRect : parentRectIn;
    glm::mat4 toScreen = parentToScreen;
    // A node without a RectTransform hands its parent's rectangle and matrix straight to its
    // children; its own Transform plays no part.
    UiRect own = parentRect;
    if (rect) {
        const glm::vec2 parentSize = parentRect.size();
        // Example: a parent from -200 to 200 with anchors 0 and 1, delta -20 and pivot 0.5 gives a
        // size of 380, an anchor point of 0 and a rectangle from -190 to 190.
        const glm::vec2 size = parentSize * (rect->anchorMax - rect->anchorMin) + rect->sizeDelta;
        const glm::vec2 anchorPoint =
            parentRect.min + parentSize * glm::mix(rect->anchorMin, rect->anchorMax, rect->pivot);
        const glm::vec2 pivotAt = anchorPoint + rect->anchoredPosition + glm::vec2(node.localPosition());
        // Applied right to left: scale, rotate, then move. As the element's space has its pivot at
        // the origin, scale and rotation leave the pivot in place.
        toScreen = glm::translate(parentToScreen, glm::vec3(pivotAt, 0.0f)) * glm::mat4_cast(node.localRotation()) *
                   glm::scale(glm::mat4(1.0f), glm::vec3(glm::vec2(node.localScale()), 1.0f));
        own = {-rect->pivot * size, (1.0f - rect->pivot) * size};
        rect->_rect = own;
        rect->_localToScreen = toScreen;
    }
    for (auto& component : object.components()) {
        Component* c = component.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(c)) _drawList.push_back({graphic, toScreen, own});
        if (auto* control = dynamic_cast<Selectable*>(c); control && rect) _controls.push_back({control, rect});
    }
    for (Transform* child : node.children()) LayoutTree(*child, toScreen, own);
}

void UISystem::Render() {
    if (!_graphics.drawingEnabled()) return;
    Layout();
    // The length of the matrix's first column is the pixels one unit along x covers; measuring the
    // length keeps it right for a rotated element.
    for (const Drawn& d : _drawList)
        d.graphic->Draw(_graphics, d.localToScreen, d.rect, glm::length(glm::vec2(d.localToScreen[0])));
    _graphics.Flush();
}

// Testing in the element's own space makes the hit area turn and scale with it; points on the edge
// count as inside.
glm::vec2 UISystem::ToLocal(const RectTransform& rect, glm::vec2 screen, bool& inside) const {
    const glm::mat4& m = rect._localToScreen;
    const glm::vec2 local = glm::vec2(glm::inverse(m) * glm::vec4(screen, 0.0f, 1.0f));
    inside = rect._rect.Contains(local);
    return local;
}

Selectable* UISystem::ControlAt(glm::vec2 screenPoint) {
    // Elements may have moved since the last frame, so the test uses fresh positions. The list is
    // searched backwards because later entries are drawn on top; a control that is not
    // interactable is passed over, letting one beneath it take the press.
    Layout();
    for (auto it = _controls.rbegin(); it != _controls.rend(); ++it) {
        if (!it->control->interactable) continue;
        bool inside = false;
        ToLocal(*it->rect, screenPoint, inside);
        if (inside) return it->control;
    }
    return nullptr;
}

bool UISystem::Press(glm::vec2 p) {
    Selectable* control = ControlAt(p);
    // Stored even when null, so a press on empty space forgets any earlier owner. A found control
    // has a RectTransform, as LayoutTree lists no others.
    _owner = control;
    _ownerRect = control ? control->GetComponent<RectTransform>() : nullptr;
    if (!control) return false;
    bool inside = false;
    control->OnPointerPress(ToLocal(*_ownerRect, p, inside));
    return true;
}

void UISystem::Move(glm::vec2 p) {
    Selectable* control = _owner.Get();
    RectTransform* rect = _ownerRect.Get();
    // The owner hears moves outside its rectangle too, which lets a slider drag continue past its
    // ends. No layout is done here; the latest one serves.
    if (!control || !rect) return;
    bool inside = false;
    const glm::vec2 local = ToLocal(*rect, p, inside);
    control->OnPointerMove(local, inside);
}

void UISystem::Release(glm::vec2 p) {
    Selectable* control = _owner.Get();
    RectTransform* rect = _ownerRect.Get();
    // Ownership ends before the checks and the callback, so it is gone even when a disabled
    // control gets no release call.
    _owner = nullptr;
    _ownerRect = nullptr;
    if (!control || !rect || !control->isActiveAndEnabled()) return;
    // Lay out again: the control may have moved since the press.
    Layout();
    bool inside = false;
    const glm::vec2 local = ToLocal(*rect, p, inside);
    control->OnPointerRelease(local, inside);
}

}  // namespace engine

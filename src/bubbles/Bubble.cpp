#include "bubbles/Bubble.h"

#include "bubbles/BubbleColorPicker.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/MeshRenderer.h"

engine::Color Bubble::StartingColorID() const {
    const auto* picker = GetComponent<BubbleColorPicker>();
    return picker ? picker->ColorID() : engine::Color::Clear();
}

void Bubble::Initialize(std::shared_ptr<const BubbleData> data) {
    _data = std::move(data);
    _renderer = GetComponentInChildren<engine::MeshRenderer>();
    if (_renderer && _data) {
        _renderer->material = _data->Material();
        // The liquid is the glass's colour; it keeps its own fill and wobble properties.
        for (auto* renderer : GetComponentsInChildren<engine::MeshRenderer>())
            if (renderer->mesh.kind == engine::MeshKind::Liquid) renderer->material.color = _data->Material().color;
    }
    _collider = GetComponent<engine::CircleCollider2D>();
}

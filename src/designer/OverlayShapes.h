#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/MeshData.h"
#include "platform/render/Renderer.h"

/// The editor's own marks in the world, under or over the game's bubbles: the lattice's slots, the
/// view frame, the walls, the building area, a selection, a problem's ring. Shapes are in world
/// units and stay until Clear; the mesh is built again only when they change, so a still grid of a
/// few hundred slots costs one draw a frame.
class OverlayShapes : public engine::Behaviour<OverlayShapes, engine::Renderer> {
public:
    /// A disc of `radius`, or a ring when `thickness` is above 0 (the ring's width, inward).
    void Disc(glm::vec2 centre, float radius, const engine::Color& color, float thickness = 0.0f);
    /// A straight stroke `width` units wide with round ends.
    void Segment(glm::vec2 a, glm::vec2 b, float width, const engine::Color& color);
    /// The outline of an axis-aligned rectangle.
    void RectOutline(glm::vec2 min, glm::vec2 max, float width, const engine::Color& color);
    /// A filled axis-aligned rectangle.
    void Rect(glm::vec2 min, glm::vec2 max, const engine::Color& color);
    void Clear();
    size_t shapeCount() const { return _count; }

    /// Fades every shape together.
    float GetAlpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha; }
    void Render(engine::Graphics& graphics, const engine::Camera& camera) override;

private:
    engine::MeshData _mesh;
    size_t _count = 0;
    float _alpha = 1.0f;
};

#pragma once
#include <cstdint>

#include "platform/render/MeshData.h"

namespace engine {

/// Builders of the game's procedural shapes in local space. Shapes tinted by their renderer are
/// white-based (a MeshRenderer's material colour or a sprite's colour multiplies them); sprites
/// with colours of their own (gradients, the hand) bake them in and take the tint on top.
class ProceduralShapes {
public:
    /// Unit diameter shapes centred on the origin.
    static void Circle(MeshData& out, int segments = 48);
    /// Detail (segments around, columns across) is chosen by the caller from the size on screen.
    static void Bubble(MeshData& out, float gloss, int segments);
    /// `fill` 0 (empty) .. 1 (full); `tilt` slope of the surface (rise per unit of x);
    /// `depthTilt` thickens the visible surface band as the liquid tips toward the viewer.
    static void Liquid(MeshData& out, float fill, float tilt, float depthTilt, int columns);
    static void Star(MeshData& out, int points, float innerRatio, const Color& light, const Color& dark);
    static void RoundedRect(MeshData& out, glm::vec2 size, float radius);

    // Sprite shapes, in a unit box centred on the origin unless a size is given.
    static void Splatter(MeshData& out, uint32_t seed);
    static void Hand(MeshData& out);
    static void Badge(MeshData& out);
    static void Ribbon(MeshData& out);
    static void Gradient(MeshData& out, glm::vec2 size, const Color& top, const Color& bottom, uint32_t seed,
                         int softShapes);
};

}  // namespace engine

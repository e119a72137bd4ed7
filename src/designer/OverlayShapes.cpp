/*
 * Gathers shapes as triangles in one mesh and draws them with a single call. The shape methods
 * append to _mesh and raise _count, nothing is drawn until Render, and Clear empties both together
 * so that the count keeps matching the mesh.
 */
#include "designer/OverlayShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshBuilder.h"

using engine::Color;
using engine::MeshBuilder;

namespace {

constexpr int DISC_SEGMENTS = 28;
constexpr float TWO_PI = 6.2831855f;

}  // namespace

void OverlayShapes::Disc(glm::vec2 centre, float radius, const Color& color, float thickness) {
    MeshBuilder builder(_mesh);
    ++_count;
    if (thickness <= 0.0f) {
        builder.RadialDisc(centre, {radius, radius}, 0.0f, {{0.0f, color}, {1.0f, color}}, DISC_SEGMENTS);
        return;
    }
    // A ring: a band of quads between two circles, with a feather band outside it for a smooth edge.
    const int first = static_cast<int>(_mesh.vertices.size());
    // A band wider than the radius stops at the centre: radius 0.5 and thickness 0.8 give 0.
    const float inner = std::max(0.0f, radius - thickness);
    for (int i = 0; i < DISC_SEGMENTS; ++i) {
        const float angle = TWO_PI * float(i) / float(DISC_SEGMENTS);
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        // Three vertices a step: transparent edge, solid edge, inner edge. The first two share a
        // position and differ in direction and alpha.
        _mesh.vertices.push_back({centre + direction * radius, direction, color.WithAlpha(0.0f)});
        _mesh.vertices.push_back({centre + direction * radius, {0.0f, 0.0f}, color});
        _mesh.vertices.push_back({centre + direction * inner, {0.0f, 0.0f}, color});
    }
    for (int i = 0; i < DISC_SEGMENTS; ++i) {
        // The remainder joins the last step to the first: at i = 27, a is first + 81 and b is
        // first.
        const int a = first + 3 * i, b = first + 3 * ((i + 1) % DISC_SEGMENTS);
        // The first six indices make the feather, the other six the solid band.
        for (int k : {a, a + 1, b + 1, a, b + 1, b, a + 1, a + 2, b + 2, a + 1, b + 2, b + 1})
            _mesh.indices.push_back(k);
    }
}

void OverlayShapes::Segment(glm::vec2 a, glm::vec2 b, float width, const Color& color) {
    MeshBuilder(_mesh).Capsule(a, b, 0.5f * width, MeshBuilder::Flat(color));
    ++_count;
}

// Four strokes, so shapeCount grows by 4; their round ends fill the corners.
void OverlayShapes::RectOutline(glm::vec2 min, glm::vec2 max, float width, const Color& color) {
    Segment(min, {max.x, min.y}, width, color);
    Segment({max.x, min.y}, max, width, color);
    Segment(max, {min.x, max.y}, width, color);
    Segment({min.x, max.y}, min, width, color);
}

void OverlayShapes::Rect(glm::vec2 min, glm::vec2 max, const Color& color) {
    MeshBuilder(_mesh).Polygon(0.5f * (min + max), {min, {max.x, min.y}, max, {min.x, max.y}},
                               MeshBuilder::Flat(color));
    ++_count;
}

void OverlayShapes::Clear() {
    _mesh.Clear();
    _count = 0;
}

void OverlayShapes::Render(engine::Graphics& graphics, const engine::Camera& camera) {
    if (_mesh.empty()) return;
    graphics.DrawMesh(_mesh, camera.worldToScreenMatrix() * transform().renderMatrix(),
                      Color(1.0f, 1.0f, 1.0f, _alpha));
}

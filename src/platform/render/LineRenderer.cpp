/*
 * Turns a list of points into one triangle mesh in screen pixels each time it renders. The points
 * are projected first, and the running length along them gives each a fraction from 0 to 1 that
 * blends width and colour. Each segment becomes its own soft-edged strip, then, with round joins
 * on, discs at the points fill the gaps at bends and round the ends. The mesh is already in
 * pixels, so it is drawn with an identity matrix.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshBuilder.h"

namespace engine {

// A negative count becomes 0; cast to size_t as it is, it would ask for a huge list.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) _positions[index] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _positions[index] : glm::vec3(0.0f);
}

void LineRenderer::SetAlpha(float alpha) {
    const float ratio = startColor.a > 0.0f ? endColor.a / startColor.a : 1.0f;
    startColor.a = alpha;
    endColor.a = std::clamp(alpha * ratio, 0.0f, 1.0f);
}

void LineRenderer::Render(Graphics& graphics, const Camera& camera) {
    if (_positions.size() < 2) return;
    glm::mat4 toScreen = camera.worldToScreenMatrix();
    if (!useWorldSpace) toScreen = toScreen * transform().renderMatrix();
    // Taken from the camera alone: in local space the object's scale moves the points but leaves
    // the line's width in world units.
    const float pixelsPerUnit = glm::length(glm::vec2(camera.worldToScreenMatrix()[0]));

    std::vector<glm::vec2> points;
    points.reserve(_positions.size());
    for (const glm::vec3& p : _positions) points.push_back(glm::vec2(toScreen * glm::vec4(p, 1.0f)));
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
    const float total = along.back();
    // The blend fraction divides by this length, so points that all coincide on screen draw
    // nothing, not even discs.
    if (total <= 1e-4f) return;

    _scratch.Clear();
    MeshData& out = _scratch;
    auto at = [&](size_t i, float& halfWidth, Color& color) {
        const float t = along[i] / total;
        halfWidth = 0.5f * pixelsPerUnit * (startWidth + (endWidth - startWidth) * t);
        color = Color::Lerp(startColor, endColor, t);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const glm::vec2 a = points[i], b = points[i + 1];
        const glm::vec2 d = b - a;
        // Too short to have a direction: normalising it could divide by zero.
        if (glm::length(d) < 1e-4f) continue;
        const glm::vec2 n = glm::normalize(glm::vec2(-d.y, d.x));
        float wa, wb;
        Color ca, cb;
        at(i, wa, ca);
        at(i + 1, wb, cb);
        // Across the segment: feather, edge, edge, feather.
        const int base = static_cast<int>(out.vertices.size());
        for (int end = 0; end < 2; ++end) {
            const glm::vec2 p = end ? b : a;
            const float w = end ? wb : wa;
            const Color c = end ? cb : ca;
            const float side[4] = {1, 1, -1, -1};
            const float alpha[4] = {0, 1, 1, 0};
            for (int k = 0; k < 4; ++k) {
                MeshVertex v;
                v.position = p + n * (w * side[k]);
                v.color = c.WithAlpha(c.a * alpha[k]);
                // Vertices 0 and 1 share a position, as do 2 and 3; the outward feather on the
                // transparent one gives the soft edge its width.
                if (alpha[k] == 0) v.feather = n * side[k];
                out.vertices.push_back(v);
            }
        }
        // Three quads join the four vertices at each end. With base 0, k = 1 joins 1 and 2 to 5
        // and 6, the solid middle.
        for (int k = 0; k < 3; ++k) {
            const int a0 = base + k, a1 = base + k + 1, b0 = base + 4 + k, b1 = base + 5 + k;
            out.indices.insert(out.indices.end(), {a0, b0, b1, a0, b1, a1});
        }
    }
    if (roundJoins) {
        MeshBuilder builder(out);
        for (size_t i = 0; i < points.size(); ++i) {
            float w;
            Color c;
            at(i, w, c);
            // Only the part of the disc outside the segments shows; keep it small.
            const int segments = std::clamp(static_cast<int>(w * 1.5f), 8, 32);
            builder.RadialDisc(points[i], glm::vec2(w), 0.0f, {{0.0f, c}, {1.0f, c}}, segments);
        }
    }
    graphics.DrawMesh(out, glm::mat4(1.0f), Color::White());
}

}  // namespace engine

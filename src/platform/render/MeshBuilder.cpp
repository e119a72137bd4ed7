/*
 * Builds filled shapes as indexed triangles appended to a shared MeshData, leaving what is already
 * there untouched. Rounded rectangles and capsules are reduced to a counter-clockwise outline that
 * Polygon fills as a fan, while discs are built ring by ring. Both paths leave their outer edge as
 * a run of consecutive vertices, which FeatherClosed needs to add the transparent rim. Shades are
 * called once per vertex, so colours between vertices come from interpolation across the
 * triangles.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float PI = 3.14159265358979f;

glm::vec2 Perp(glm::vec2 v) { return {v.y, -v.x}; }  // outward for a counter-clockwise outline
}  // namespace

int MeshBuilder::Add(const MeshVertex& v) {
    _out.vertices.push_back(v);
    return static_cast<int>(_out.vertices.size()) - 1;
}

void MeshBuilder::Triangle(int a, int b, int c) {
    _out.indices.push_back(a);
    _out.indices.push_back(b);
    _out.indices.push_back(c);
}

// The colour is captured by value, so the returned Shade may outlive the argument.
MeshBuilder::Shade MeshBuilder::Flat(const Color& color, float white) {
    return [color, white](glm::vec2 p) {
        MeshVertex v;
        v.position = p;
        v.color = color;
        v.white = white;
        return v;
    };
}

MeshBuilder::Shade MeshBuilder::Vertical(float y0, const Color& bottom, float y1, const Color& top) {
    return [=](glm::vec2 p) {
        MeshVertex v;
        v.position = p;
        // Heights outside y0..y1 keep the nearer end's colour. With y0 = 0 and y1 = 2, a point at
        // 0.5 gets t = 0.25; when both heights are equal the whole shape takes `bottom`.
        const float t = y1 != y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        v.color = Color::Lerp(bottom, top, t);
        return v;
    };
}

// The vertices must already be stored, in counter-clockwise order: Perp turns an edge to its
// right, so a clockwise outline would push the rim inward. Each rim vertex keeps its source's
// position and differs in alpha and feather, which leaves the offset to draw time.
void MeshBuilder::FeatherClosed(int first, int count) {
    if (count < 3) return;
    const int feather = static_cast<int>(_out.vertices.size());
    for (int i = 0; i < count; ++i) {
        // Adding count - 1 instead of subtracting 1 keeps the index from going negative at i = 0,
        // where it wraps to the last vertex.
        const glm::vec2 prev = _out.vertices[first + (i + count - 1) % count].position;
        const glm::vec2 here = _out.vertices[first + i].position;
        const glm::vec2 next = _out.vertices[first + (i + 1) % count].position;
        glm::vec2 n0 = Perp(here - prev), n1 = Perp(next - here);
        n0 = glm::length(n0) > 1e-9f ? glm::normalize(n0) : n1;
        n1 = glm::length(n1) > 1e-9f ? glm::normalize(n1) : n0;
        glm::vec2 n = n0 + n1;
        // Where the outline folds straight back, the two normals cancel and their sum has no
        // direction to normalise.
        if (glm::length(n) < 1e-6f) n = n0;
        n = glm::length(n) > 1e-9f ? glm::normalize(n) : glm::vec2(0.0f, 1.0f);
        // Mitre so the ring stays one pixel wide along both edges; capped at sharp tips.
        const float cosHalf = std::max(0.5f, glm::dot(n, n0));
        MeshVertex v = _out.vertices[first + i];
        // At a square corner cosHalf is about 0.71, so the feather is about 1.41 long and still
        // reaches one pixel out from either edge. The floor of 0.5 limits that stretch to a length
        // of 2, reached when the outline turns by 120 degrees.
        v.feather = n / cosHalf;
        v.color.a = 0.0f;
        _out.vertices.push_back(v);
    }
    // Rim vertex feather + i belongs to outline vertex first + i, so each edge and its copy form a
    // quad of two triangles.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        Triangle(first + i, first + j, feather + j);
        Triangle(first + i, feather + j, feather + i);
    }
}

// Rings are joined in the order given, so they should run from the centre outward; the last one
// becomes the edge that is feathered. If the first ring has t above 0, nothing fills its inside
// and the shape stays open in the middle.
void MeshBuilder::RadialDisc(glm::vec2 centre, glm::vec2 radii, float angle, const std::vector<Ring>& rings,
                             int segments, glm::vec2 focus, bool feather) {
    if (rings.empty() || segments < 3) return;
    const float c = std::cos(angle), s = std::sin(angle);
    auto place = [&](float t, float theta) {
        const glm::vec2 local(std::cos(theta) * radii.x * t, std::sin(theta) * radii.y * t);
        // The focus shift fades as t grows: a focus of (0.2, 0) moves the ring at t = 0.5 by 0.1
        // and the ring at t = 1 not at all. It is added after the turn, so `angle` does not rotate
        // it.
        return centre + focus * (1.0f - t) + glm::vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    };
    int previous = -1;  // first vertex of the previous ring
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        if (ring.t <= 0.0f) {
            MeshVertex v;
            v.position = centre + focus;
            v.color = ring.color;
            v.white = ring.white;
            const int centreIndex = Add(v);
            // Packs the vertex index into the values below -1, since -1 means no ring yet and 0
            // upward is a ring's first vertex. Index 0 is stored as -2 and index 5 as -7; the same
            // subtraction turns it back.
            previous = -2 - centreIndex;  // a single centre vertex
            continue;
        }
        const int first = static_cast<int>(_out.vertices.size());
        for (int i = 0; i < segments; ++i) {
            MeshVertex v;
            v.position = place(ring.t, 2.0f * PI * i / segments);
            v.color = ring.color;
            v.white = ring.white;
            Add(v);
        }
        // A centre point joins the next ring as a fan; two full rings are joined by quads, vertex
        // i to vertex i, which works because each ring has the same number of segments.
        if (previous <= -2) {
            const int centreIndex = -2 - previous;
            for (int i = 0; i < segments; ++i) Triangle(centreIndex, first + i, first + (i + 1) % segments);
        } else if (previous >= 0) {
            for (int i = 0; i < segments; ++i) {
                const int j = (i + 1) % segments;
                Triangle(previous + i, first + i, first + j);
                Triangle(previous + i, first + j, previous + j);
            }
        }
        previous = first;
    }
    if (feather && previous >= 0) FeatherClosed(previous, segments);
}

void MeshBuilder::Polygon(glm::vec2 centre, const std::vector<glm::vec2>& outline, const Shade& shade, bool feather) {
    if (outline.size() < 3) return;
    const int c = Add(shade(centre));
    // Read after the centre is added, so that the outline's run, and the rim built from it, leaves
    // the centre out.
    const int first = static_cast<int>(_out.vertices.size());
    for (const glm::vec2& p : outline) Add(shade(p));
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) Triangle(c, first + i, first + (i + 1) % n);
    if (feather) FeatherClosed(first, n);
}

std::vector<glm::vec2> MeshBuilder::RoundedRectOutline(glm::vec2 min, glm::vec2 max, float radius, int cornerSegments) {
    // Limits the radius to half the shorter side, so a 4 by 2 box gets at most 1 and the corners
    // never overlap. `max` must not lie below `min`, because std::clamp needs its bounds in order.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
    std::vector<glm::vec2> out;
    if (radius <= 1e-6f) return {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 centres[4] = {{max.x - radius, min.y + radius},
                                  {max.x - radius, max.y - radius},
                                  {min.x + radius, max.y - radius},
                                  {min.x + radius, min.y + radius}};
    // Where a side has no straight part (a pill's ends, a circle), two corners meet in one point.
    // Kept twice, the points differ by rounding alone, and the tiny edge between them points any
    // way: the antialiased rim there would bend and leave a notch in the shape's edge. So a point
    // that falls on the one before it is left out.
    const float same = 1e-4f * radius;
    auto add = [&](glm::vec2 p) {
        if (!out.empty() && glm::distance(out.back(), p) <= same) return;
        out.push_back(p);
    };
    // Corners follow the order of `centres`, starting at the bottom right, each sweeping a quarter
    // turn from `start`. Both ends of the arc are included, so 8 segments give 9 points, and the
    // straight sides arise between one arc's last point and the next one's first.
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -0.5f * PI + corner * 0.5f * PI;
        for (int i = 0; i <= cornerSegments; ++i) {
            const float a = start + 0.5f * PI * i / cornerSegments;
            add(centres[corner] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    // `add` compares a point with the one before it, so the closing pair, last against first, is
    // checked here.
    if (out.size() > 1 && glm::distance(out.back(), out.front()) <= same) out.pop_back();
    return out;
}

void MeshBuilder::RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Shade& shade, bool feather) {
    if (max.x <= min.x || max.y <= min.y) return;
    Polygon(0.5f * (min + max), RoundedRectOutline(min, max, radius, 8), shade, feather);
}

void MeshBuilder::Capsule(glm::vec2 a, glm::vec2 b, float radius, const Shade& shade, bool feather) {
    glm::vec2 d = b - a;
    const float length = glm::length(d);
    // With both ends in one place there is no direction; any would do, as the two caps then make
    // up a full circle.
    d = length > 1e-6f ? d / length : glm::vec2(1.0f, 0.0f);
    const float base = std::atan2(d.y, d.x);
    std::vector<glm::vec2> outline;
    const int half = 12;
    for (int i = 0; i <= half; ++i) {  // the cap around b, then the cap around a
        const float t = base - 0.5f * PI + PI * i / half;
        outline.push_back(b + radius * glm::vec2(std::cos(t), std::sin(t)));
    }
    // Starts half a turn after the first cap did, so the outline carries on counter-clockwise and
    // the long sides are the edges between the caps.
    for (int i = 0; i <= half; ++i) {
        const float t = base + 0.5f * PI + PI * i / half;
        outline.push_back(a + radius * glm::vec2(std::cos(t), std::sin(t)));
    }
    Polygon(0.5f * (a + b), outline, shade, feather);
}

}  // namespace engine

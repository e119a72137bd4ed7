/*
 * Cuts a triangle mesh along a straight line and appends the kept side to another mesh. KeepBelow
 * takes each triangle on its own, measures its corners against the line, and fans the clipped
 * outline into new triangles whose cut corners come from Lerp.
 */
#include "platform/render/MeshClip.h"

namespace engine {

namespace {
MeshVertex Lerp(const MeshVertex& a, const MeshVertex& b, float t) {
    MeshVertex v;
    v.position = glm::mix(a.position, b.position, t);
    v.feather = glm::mix(a.feather, b.feather, t);
    v.color = Color::Lerp(a.color, b.color, t);
    v.white = a.white + (b.white - a.white) * t;
    v.uv = glm::mix(a.uv, b.uv, t);
    return v;
}
}  // namespace

void MeshClip::KeepBelow(const MeshData& mesh, glm::vec2 normal, float offset, MeshData& out) {
    MeshVertex poly[4];
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const MeshVertex* tri[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                    &mesh.vertices[mesh.indices[t + 2]]};
        float d[3];
        int inside = 0;
        for (int i = 0; i < 3; ++i) {
            // Zero or negative is the kept side, so a corner exactly on the line stays.
            d[i] = glm::dot(normal, tri[i]->position) - offset;
            inside += d[i] <= 0.0f;
        }
        if (inside == 0) continue;
        int n = 0;
        // Sutherland-Hodgman against one line: a triangle becomes at most a quad.
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            if (d[i] <= 0.0f) poly[n++] = *tri[i];
            // The corners lie on opposite sides, so the divisor can't be zero: d of -1 and 3 gives
            // t = 0.25.
            if ((d[i] <= 0.0f) != (d[j] <= 0.0f)) poly[n++] = Lerp(*tri[i], *tri[j], d[i] / (d[i] - d[j]));
        }
        const int base = static_cast<int>(out.vertices.size());
        for (int i = 0; i < n; ++i) out.vertices.push_back(poly[i]);
        // Fans from the first corner: a quad yields 0,1,2 and 0,2,3, shifted by `base`.
        for (int i = 1; i + 1 < n; ++i) out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
}

}  // namespace engine

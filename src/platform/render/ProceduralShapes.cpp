#include "platform/render/ProceduralShapes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/render/MeshBuilder.h"

namespace engine {

namespace {
constexpr float PI = 3.14159265358979f;
using Ring = MeshBuilder::Ring;

Color Grey(float m, float a = 1.0f) { return {m, m, m, a}; }
}  // namespace

void ProceduralShapes::Circle(MeshData& out, int segments) {
    MeshBuilder(out).RadialDisc({0, 0}, {0.5f, 0.5f}, 0.0f, {{0.0f, Grey(1)}, {1.0f, Grey(1)}}, segments);
}

void ProceduralShapes::Bubble(MeshData& out, float gloss, int segments) {
    segments = std::max(12, segments);
    const int small = std::max(8, segments / 3);
    MeshBuilder b(out);
    gloss = std::clamp(gloss, 0.0f, 1.0f);
    // Glass body, lit from the top left: clear in the middle, denser and darker toward the rim, so a
    // liquid drawn below shows through tinted.
    b.RadialDisc({0, 0}, {0.5f, 0.5f}, 0.0f,
                 {{0.0f, Grey(1.0f, 0.07f), 0.35f},
                  {0.55f, Grey(0.95f, 0.11f), 0.15f},
                  {0.80f, Grey(0.88f, 0.30f), 0.05f},
                  {0.93f, Grey(0.72f, 0.70f)},
                  {1.0f, Grey(0.50f, 0.95f)}},
                 segments, {-0.14f, 0.16f});

    // Reflected light along the lower right inside the rim.
    {
        const float radii[3] = {0.35f, 0.425f, 0.475f};
        const float alphas[3] = {0.0f, 0.55f, 0.0f};
        const int first = static_cast<int>(out.vertices.size());
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < segments; ++i) {
                const float a = 2.0f * PI * i / segments;
                const glm::vec2 dir(std::cos(a), std::sin(a));
                const float facing = std::max(0.0f, glm::dot(dir, glm::normalize(glm::vec2(0.6f, -0.8f))));
                MeshVertex v;
                v.position = dir * radii[r];
                v.color = Grey(1.0f, alphas[r] * facing * facing * (0.5f + 0.5f * gloss));
                v.white = 0.55f;
                out.vertices.push_back(v);
            }
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < segments; ++i) {
                const int j = (i + 1) % segments;
                const int a0 = first + r * segments + i, a1 = first + r * segments + j;
                const int b0 = a0 + segments, b1 = a1 + segments;
                out.indices.insert(out.indices.end(), {a0, b0, b1, a0, b1, a1});
            }
    }

    // Specular highlights: a soft window reflection along the upper left and a crisp glint.
    const float k = 0.35f + 0.65f * gloss;
    b.RadialDisc({-0.17f, 0.19f}, {0.155f, 0.085f}, PI * 0.25f,
                 {{0.0f, Grey(1, 0.92f * k), 1.0f}, {0.55f, Grey(1, 0.72f * k), 1.0f}, {1.0f, Grey(1, 0.0f), 1.0f}},
                 std::max(12, segments / 2), {0, 0}, false);
    b.RadialDisc({-0.295f, 0.045f}, {0.04f, 0.04f}, 0.0f,
                 {{0.0f, Grey(1, 0.85f * k), 1.0f}, {0.6f, Grey(1, 0.6f * k), 1.0f}, {1.0f, Grey(1, 0.0f), 1.0f}},
                 small, {0, 0}, false);
    b.RadialDisc({0.0f, 0.33f}, {0.09f, 0.03f}, 0.0f, {{0.0f, Grey(1, 0.35f * k), 1.0f}, {1.0f, Grey(1, 0.0f), 1.0f}},
                 small, {0, 0}, false);
}

void ProceduralShapes::Liquid(MeshData& out, float fill, float tilt, float depthTilt, int columns) {
    columns = std::max(8, columns);
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const float R = 0.5f;
    const float level = -R + 2.0f * R * fill;
    const float meniscus = 0.06f;  // the surface creeps up the glass
    const float band = std::clamp(0.07f + 0.012f * std::abs(depthTilt), 0.05f, 0.16f);
    auto surface = [&](float x) { return level + tilt * x + meniscus * (x * x) / (R * R); };
    auto slope = [&](float x) { return tilt + 2.0f * meniscus * x / (R * R); };

    const int perColumn = 5;  // bottom feather, bottom, band start, surface, surface feather
    const int first = static_cast<int>(out.vertices.size());
    for (int i = 0; i <= columns; ++i) {
        const float x = -R * std::cos(PI * i / columns);
        const float rim = std::sqrt(std::max(0.0f, R * R - x * x));
        const float bottom = -rim;
        const float s = surface(x);
        const bool clipped = s >= rim;  // the liquid reaches the glass above this column
        const float top = std::clamp(s, bottom, rim);
        const float bandStart = std::max(bottom, top - band);
        // Rounder look: a little darker toward the sides of the glass. The body stays near the
        // colour itself, so the bubble shows its true colour over most of its face.
        const float side = 0.96f + 0.04f * (rim / R);
        auto vertex = [&](float y, float m, float white, float alpha, glm::vec2 feather) {
            MeshVertex v;
            v.position = {x, y};
            v.color = Grey(m * side, alpha);
            v.white = white;
            v.feather = feather;
            out.vertices.push_back(v);
        };
        const glm::vec2 radialDown =
            glm::length(glm::vec2(x, bottom)) > 1e-6f ? glm::normalize(glm::vec2(x, bottom)) : glm::vec2(0, -1);
        const glm::vec2 up = clipped ? glm::normalize(glm::vec2(x, rim) + glm::vec2(0, 1e-6f))
                                     : glm::normalize(glm::vec2(-slope(x), 1.0f));
        const float depth = (bandStart - bottom) / (2.0f * R);
        vertex(bottom, 0.88f, 0.0f, 0.0f, radialDown);
        vertex(bottom, 0.88f, 0.0f, 1.0f, {0, 0});
        vertex(bandStart, 1.0f + 0.08f * depth, 0.0f, 1.0f, {0, 0});
        vertex(top, 1.15f, clipped ? 0.1f : 0.32f, 1.0f, {0, 0});
        vertex(top, 1.15f, clipped ? 0.1f : 0.32f, 0.0f, up);
    }
    for (int i = 0; i < columns; ++i) {
        const int a = first + i * perColumn, b = a + perColumn;
        for (int k = 0; k < perColumn - 1; ++k)
            out.indices.insert(out.indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
}

void ProceduralShapes::Star(MeshData& out, int points, float innerRatio, const Color& light, const Color& dark) {
    points = std::max(3, points);
    const float R = 0.5f, r = R * std::clamp(innerRatio, 0.1f, 1.0f);
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = 0.5f * PI + PI * i / points;
        outline.push_back((i % 2 ? r : R) * glm::vec2(std::cos(a), std::sin(a)));
    }
    // Facets: each point has a lit half and a shaded half, meeting on the ridge to the centre.
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % n];
        const bool lit = (i % 2) == 0;
        const Color c = lit ? light : dark;
        const int base = static_cast<int>(out.vertices.size());
        MeshVertex centre, a, b;
        centre.position = {0, 0};
        centre.color = c;
        centre.white = lit ? 0.25f : 0.08f;
        a.position = p;
        a.color = c;
        b.position = q;
        b.color = c;
        out.vertices.insert(out.vertices.end(), {centre, a, b});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
    }
    // A separate outline ring carries the anti-aliasing feather. Every outline point, tip or
    // valley, sits between a lit and a shaded facet, so the ring takes the colour halfway between.
    const int ring = static_cast<int>(out.vertices.size());
    const Color edge = Color::Lerp(light, dark, 0.5f);
    for (int i = 0; i < n; ++i) {
        MeshVertex v;
        v.position = outline[i];
        v.color = edge;
        out.vertices.push_back(v);
    }
    MeshBuilder(out).FeatherClosed(ring, n);
}

void ProceduralShapes::RoundedRect(MeshData& out, glm::vec2 size, float radius) {
    MeshBuilder(out).RoundedRect(-0.5f * size, 0.5f * size, radius, MeshBuilder::Flat(Grey(1)));
}

void ProceduralShapes::Splatter(MeshData& out, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    MeshBuilder b(out);
    const auto flat = MeshBuilder::Flat(Grey(1));
    // A lumpy core: a few harmonics of random phase on the radius.
    const float p1 = u(rng) * 2 * PI, p2 = u(rng) * 2 * PI, p3 = u(rng) * 2 * PI;
    const float a1 = 0.10f + 0.08f * u(rng), a2 = 0.06f + 0.06f * u(rng), a3 = 0.03f + 0.04f * u(rng);
    std::vector<glm::vec2> core;
    for (int i = 0; i < 64; ++i) {
        const float t = 2 * PI * i / 64;
        const float radius =
            0.26f * (1 + a1 * std::sin(3 * t + p1) + a2 * std::sin(5 * t + p2) + a3 * std::sin(9 * t + p3));
        core.push_back(radius * glm::vec2(std::cos(t), std::sin(t)));
    }
    b.Polygon({0, 0}, core, flat);
    // Streaks flung outward, each ending in a droplet, and loose drops around.
    const int streaks = 5 + static_cast<int>(u(rng) * 4);
    for (int i = 0; i < streaks; ++i) {
        const float t = 2 * PI * (i + 0.6f * u(rng)) / streaks;
        const glm::vec2 dir(std::cos(t), std::sin(t));
        const float reach = 0.30f + 0.14f * u(rng);
        const float width = 0.025f + 0.025f * u(rng);
        b.Capsule(dir * 0.15f, dir * reach, width, flat);
        b.RadialDisc(dir * (reach + 0.01f), glm::vec2(width * 1.6f), 0.0f, {{0, Grey(1)}, {1, Grey(1)}}, 16);
    }
    const int drops = 4 + static_cast<int>(u(rng) * 5);
    for (int i = 0; i < drops; ++i) {
        const float t = 2 * PI * u(rng);
        const float d = 0.36f + 0.12f * u(rng);
        const float radius = 0.012f + 0.03f * u(rng);
        b.RadialDisc(d * glm::vec2(std::cos(t), std::sin(t)), glm::vec2(radius), 0.0f, {{0, Grey(1)}, {1, Grey(1)}},
                     14);
    }
}

void ProceduralShapes::Hand(MeshData& out) {
    // A white cartoon glove pointing up, with a dark outline: every part is drawn grown by the
    // outline width in the dark colour first, then in white on top.
    MeshBuilder b(out);
    const Color ink = Color::FromHex(0x2b2d42);
    struct Part {
        bool capsule;
        glm::vec2 a, b;
        float radius;
    };
    const Part parts[] = {
        {true, {-0.08f, -0.02f}, {-0.08f, 0.36f}, 0.085f},  // index finger
        {true, {0.02f, 0.02f}, {0.15f, 0.03f}, 0.075f},     // folded fingers, top
        {true, {0.04f, -0.10f}, {0.17f, -0.09f}, 0.075f},   // folded fingers, middle
        {true, {0.04f, -0.22f}, {0.15f, -0.21f}, 0.07f},    // folded fingers, bottom
        {false, {-0.21f, -0.34f}, {0.14f, 0.06f}, 0.11f},   // palm
        {true, {-0.17f, -0.13f}, {-0.29f, 0.01f}, 0.07f},   // thumb
        {false, {-0.19f, -0.48f}, {0.13f, -0.33f}, 0.04f},  // cuff
    };
    const float outline = 0.028f;
    for (const Part& p : parts) {
        const auto ink_ = MeshBuilder::Flat(ink);
        if (p.capsule)
            b.Capsule(p.a, p.b, p.radius + outline, ink_);
        else
            b.RoundedRect(p.a - glm::vec2(outline), p.b + glm::vec2(outline), p.radius + outline, ink_);
    }
    const auto glove = MeshBuilder::Vertical(-0.45f, Grey(0.86f), 0.4f, Grey(1.0f));
    for (const Part& p : parts) {
        if (p.capsule)
            b.Capsule(p.a, p.b, p.radius, glove);
        else
            b.RoundedRect(p.a, p.b, p.radius, p.b.y < -0.3f ? MeshBuilder::Flat(Color::FromHex(0x8d99ae)) : glove);
    }
    // Creases between the folded fingers.
    const auto crease = MeshBuilder::Flat(ink.WithAlpha(0.55f));
    b.Capsule({0.06f, -0.035f}, {0.18f, -0.03f}, 0.008f, crease);
    b.Capsule({0.06f, -0.155f}, {0.18f, -0.15f}, 0.008f, crease);
}

void ProceduralShapes::Badge(MeshData& out) {
    MeshBuilder b(out);
    b.RadialDisc({0, 0}, {0.5f, 0.5f}, 0.0f,
                 {{0.0f, Grey(1.0f), 0.1f},
                  {0.70f, Grey(0.92f)},
                  {0.78f, Grey(0.62f)},
                  {0.84f, Grey(1.0f), 0.35f},
                  {0.94f, Grey(0.9f), 0.1f},
                  {1.0f, Grey(0.6f)}},
                 64, {-0.08f, 0.1f});
    MeshData star;
    Star(star, 5, 0.48f, Grey(1.0f), Grey(0.8f));
    for (auto& v : star.vertices) {
        v.position *= 0.62f;
        v.white = std::max(v.white, 0.45f);
    }
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), star.vertices.begin(), star.vertices.end());
    for (int i : star.indices) out.indices.push_back(base + i);
}

void ProceduralShapes::Ribbon(MeshData& out) {
    MeshBuilder b(out);
    // Tails behind, folded ends, then the band with a light upper edge.
    const auto tail = MeshBuilder::Flat(Grey(0.62f));
    b.Polygon({-0.41f, -0.06f}, {{-0.5f, -0.2f}, {-0.30f, -0.2f}, {-0.30f, 0.08f}, {-0.5f, 0.08f}, {-0.42f, -0.06f}},
              tail);
    b.Polygon({0.41f, -0.06f}, {{0.30f, -0.2f}, {0.5f, -0.2f}, {0.42f, -0.06f}, {0.5f, 0.08f}, {0.30f, 0.08f}}, tail);
    const auto fold = MeshBuilder::Flat(Grey(0.45f));
    b.Polygon({-0.32f, -0.17f}, {{-0.36f, -0.12f}, {-0.30f, -0.2f}, {-0.30f, -0.12f}}, fold);
    b.Polygon({0.32f, -0.17f}, {{0.30f, -0.2f}, {0.36f, -0.12f}, {0.30f, -0.12f}}, fold);
    b.RoundedRect({-0.36f, -0.12f}, {0.36f, 0.16f}, 0.03f,
                  MeshBuilder::Vertical(-0.12f, Grey(0.78f), 0.16f, Grey(1.0f)));
    b.RoundedRect({-0.34f, 0.11f}, {0.34f, 0.135f}, 0.0125f, MeshBuilder::Flat(Grey(1.0f, 0.55f), 0.6f));
}

void ProceduralShapes::Gradient(MeshData& out, glm::vec2 size, const Color& top, const Color& bottom, uint32_t seed,
                                int softShapes) {
    const glm::vec2 h = 0.5f * size;
    // Three bands (bottom, a slightly lifted middle, top) so the blend does not look flat.
    const Color middle = Color::Lerp(bottom, top, 0.55f).Scaled(1.06f);
    const float ys[3] = {-h.y, 0.0f, h.y};
    const Color cs[3] = {bottom, middle, top};
    const int base = static_cast<int>(out.vertices.size());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            MeshVertex v;
            v.position = {c ? h.x : -h.x, ys[r]};
            v.color = cs[r];
            out.vertices.push_back(v);
        }
    for (int r = 0; r < 2; ++r) {
        const int a = base + 2 * r;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // Soft light shapes drifting in the background: big faint discs with no hard edge.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    MeshBuilder b(out);
    for (int i = 0; i < softShapes; ++i) {
        const glm::vec2 p((u(rng) - 0.5f) * size.x, (u(rng) - 0.5f) * size.y);
        const float radius = (0.06f + 0.22f * u(rng) * u(rng)) * std::min(size.x, size.y);
        const float alpha = 0.05f + 0.09f * u(rng);
        b.RadialDisc(p, glm::vec2(radius), 0.0f,
                     {{0.0f, Grey(1, alpha), 1.0f}, {0.7f, Grey(1, alpha * 0.8f), 1.0f}, {1.0f, Grey(1, 0.0f), 1.0f}},
                     40, {0, 0}, false);
    }
}

}  // namespace engine

#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ProceduralShapes.h"

namespace engine {

namespace {
constexpr float DEGREES_PER_WOBBLE = 3.0f;
constexpr float MAX_TILT_DEGREES = 40.0f;
constexpr float DEFAULT_FILL = 0.8f;

uint64_t Key(MeshKind kind, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
    auto field = [](int64_t v) { return static_cast<uint64_t>(v + (1 << 19)) & 0xfffff; };
    return (uint64_t(kind) << 60) | (field(a) << 40) | (field(b) << 20) | field(c);
}
int64_t Quantize(float v, float step) { return static_cast<int64_t>(std::lround(v / step)); }

/// The same place and size on screen, turned back upright.
glm::mat4 Upright(const glm::mat4& m) {
    glm::mat4 upright(1.0f);
    upright[0][0] = glm::length(glm::vec2(m[0]));
    upright[1][1] = glm::length(glm::vec2(m[1]));
    upright[3] = m[3];
    return upright;
}

// Glass bigger than this on screen is drawn as triangles (a texture that size is not worth keeping).
constexpr int MAX_BAKED_DIAMETER = 512;

/// Half the larger side of a unit shape on screen, in pixels.
float ScreenRadius(const glm::mat4& scaled) {
    return 0.5f * std::max(glm::length(glm::vec2(scaled[0])), glm::length(glm::vec2(scaled[1])));
}

int DetailForRadius(float radius, int least, int most) {
    const int steps[] = {least, (least + most) / 2, most};
    return radius < 24.0f ? steps[0] : radius < 60.0f ? steps[1] : steps[2];
}
// Level of detail from the radius on screen: a few steps, so the cache stays small.
int Detail(const glm::mat4& scaled, int least, int most) { return DetailForRadius(ScreenRadius(scaled), least, most); }

uint64_t ColorBits(const Color& c) {
    auto byte = [](float v) { return static_cast<uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}
}  // namespace

template <class Build>
bool MeshRenderer::DrawBaked(Graphics& graphics, const glm::mat4& scaled, uint64_t shape, float extent,
                             const Build& build) {
    // Bubbles of a colour and size look alike, and a settled liquid keeps its shape, so the
    // picture (hundreds of shaded triangles for the glass) is drawn once into a texture of its size
    // on screen and then drawn as one upright quad, faded with the object. `extent` is how far the
    // shape reaches, in its own units.
    if (!graphics.bakeShapes) return false;
    // The picture is drawn at the bubble's very size on screen (to a quarter of a pixel) and copied
    // pixel for pixel: one of a whole-pixel size stretched to the bubble's blurred it, and SDL's
    // stretch costs several times a plain copy.
    const int64_t quarters = std::lround(8.0f * ScreenRadius(scaled));
    const float diameter = 0.25f * float(quarters);
    if (quarters < 4 || diameter > float(MAX_BAKED_DIAMETER)) return false;
    const int side = static_cast<int>(std::ceil(extent * diameter)) + 2 * Graphics::BAKED_MARGIN_PX;
    const uint64_t look = (uint64_t(quarters) << 24) | ColorBits(material.color);
    const glm::mat4 toPixels =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * float(side), 0.5f * float(side), 0.0f)),
                   glm::vec3(diameter, diameter, 1.0f));
    const TextureRef texture =
        graphics.MeshTexture(shape, look, {side, side}, toPixels, material.color.WithAlpha(1.0f),
                             [&]() -> const MeshData& { return graphics.CachedMesh(shape, build); });
    if (!texture) return false;
    glm::mat4 pixels(1.0f);
    pixels[3] = scaled[3];
    const float half = 0.5f * float(side);
    graphics.DrawQuad(texture, pixels, {-half, -half}, {half, half}, {0, 0, 1, 1}, Color(1, 1, 1, material.color.a));
    return true;
}

float MeshRenderer::LiquidFill() const {
    if (material.HasVector(s_FillAmount)) return std::clamp(-material.GetVector(s_FillAmount).y, 0.0f, 1.0f);
    if (material.HasFloat(s_FillAmount)) return std::clamp(material.GetFloat(s_FillAmount), 0.0f, 1.0f);
    return DEFAULT_FILL;
}

void MeshRenderer::Render(Graphics& graphics, const Camera& camera) {
    const glm::mat4 world = camera.worldToScreenMatrix() * transform().renderMatrix();
    glm::mat4 scaled = glm::scale(world, glm::vec3(mesh.size, 1.0f));
    // The liquid's surface band may rise a little above its box when tilted; 0.6 covers it.
    if (!graphics.OnScreen(scaled, {0.6f, 0.6f})) return;
    switch (mesh.kind) {
        case MeshKind::Circle: {
            const int segments = Detail(scaled, 20, 64);
            const MeshData& data = graphics.CachedMesh(Key(MeshKind::Circle, segments),
                                                       [=](MeshData& m) { ProceduralShapes::Circle(m, segments); });
            graphics.DrawMesh(data, scaled, material.color);
            break;
        }
        case MeshKind::Bubble: {
            scaled = Upright(scaled);
            const int64_t gloss = Quantize(std::clamp(material.gloss, 0.0f, 1.0f), 1.0f / 64);
            const int segments = Detail(scaled, 16, 64);
            const uint64_t key = Key(MeshKind::Bubble, gloss, segments);
            const auto build = [=](MeshData& m) { ProceduralShapes::Bubble(m, float(gloss) / 64, segments); };
            if (DrawBaked(graphics, scaled, key, 1.0f, build)) break;
            graphics.DrawMesh(graphics.CachedMesh(key, build), scaled, material.color);
            break;
        }
        case MeshKind::Liquid: {
            scaled = Upright(scaled);
            // Steps far below a pixel on any bubble; coarse enough that settling liquids share meshes.
            const int64_t fill = Quantize(LiquidFill(), 1.0f / 256);
            const float wobbleX = material.GetFloat(s_WobbleX);
            const float degrees = std::clamp(wobbleX * DEGREES_PER_WOBBLE, -MAX_TILT_DEGREES, MAX_TILT_DEGREES);
            const int64_t tilt = Quantize(degrees, 0.5f);
            const int64_t depth = Quantize(std::clamp(material.GetFloat(s_WobbleZ), -20.0f, 20.0f), 0.25f);
            const int columns = Detail(scaled, 12, 48);
            // The detail rides in the fill's field: fill needs 9 bits, columns 6.
            const uint64_t key = Key(MeshKind::Liquid, fill | (int64_t(columns) << 12), tilt, depth);
            const auto build = [=](MeshData& m) {
                const float slope = std::tan(float(tilt) * 0.5f * 3.14159265f / 180.0f);
                ProceduralShapes::Liquid(m, float(fill) / 256, slope, float(depth) * 0.25f, columns);
            };
            if (DrawBaked(graphics, scaled, key, 1.2f, build)) break;
            graphics.DrawMesh(graphics.CachedMesh(key, build), scaled, material.color);
            break;
        }
        case MeshKind::Star: {
            const int points = std::clamp(mesh.points, 3, 64);
            const int64_t inner = Quantize(std::clamp(mesh.innerRatio, 0.1f, 1.0f), 1.0f / 1000);
            const MeshData& data = graphics.CachedMesh(Key(MeshKind::Star, points, inner), [=](MeshData& m) {
                ProceduralShapes::Star(m, points, float(inner) / 1000, Color(1, 1, 1), Color(0.8f, 0.8f, 0.8f));
            });
            graphics.DrawMesh(data, scaled, material.color);
            break;
        }
        case MeshKind::RoundedRect: {
            const int64_t w = Quantize(mesh.size.x, 1.0f / 64), h = Quantize(mesh.size.y, 1.0f / 64);
            const int64_t r = Quantize(std::max(0.0f, mesh.cornerRadius), 1.0f / 64);
            const MeshData& data = graphics.CachedMesh(Key(MeshKind::RoundedRect, w, h, r), [=](MeshData& m) {
                ProceduralShapes::RoundedRect(m, {float(w) / 64, float(h) / 64}, float(r) / 64);
            });
            graphics.DrawMesh(data, world, material.color);
            break;
        }
    }
}

uint64_t MeshRenderer::StillLook() const {
    uint64_t key = 0xcbf29ce484222325ull;
    const float fields[] = {mesh.size.x,
                            mesh.size.y,
                            mesh.cornerRadius,
                            mesh.innerRatio,
                            material.color.r,
                            material.color.g,
                            material.color.b,
                            material.color.a,
                            material.gloss,
                            LiquidFill(),
                            material.GetFloat(s_WobbleX),
                            material.GetFloat(s_WobbleZ)};
    const int whole[] = {static_cast<int>(mesh.kind), mesh.points};
    const auto fold = [&](const auto& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        for (size_t i = 0; i < sizeof value; ++i) key = (key ^ p[i]) * 0x100000001b3ull;
    };
    for (float f : fields) fold(f);
    for (int i : whole) fold(i);
    return key == 0 ? 1 : key;
}

}  // namespace engine

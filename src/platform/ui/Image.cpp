#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Graphics.h"
#include "platform/render/MeshClip.h"
#include "platform/render/ProceduralShapes.h"

namespace engine {

void Image::Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float) {
    const glm::vec2 size = rect.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const Color tint = drawColor();
    const bool filled = type == ImageType::Filled;
    const float amount = filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0.0f) return;

    // The shape in a space centred on the rectangle: sprites in their unit box, plain images in
    // canvas units (so corner radii stay round on any aspect).
    const MeshData* mesh = nullptr;
    glm::mat4 m = glm::translate(localToScreen, glm::vec3(rect.center(), 0.0f));
    glm::vec2 half;
    TextureRef texture;
    uint64_t key = 0;  // a plain rectangle's mesh
    if (sprite) {
        mesh = &sprite->mesh();
        glm::vec2 drawn = size;
        const glm::vec2 own = sprite->size();
        if (preserveAspect && own.x > 0.0f && own.y > 0.0f) {
            const float aspect = own.x / own.y;
            drawn = size.x > aspect * size.y ? glm::vec2(aspect * size.y, size.y) : glm::vec2(size.x, size.x / aspect);
        }
        m = glm::scale(m, glm::vec3(drawn, 1.0f));
        half = {0.5f, 0.5f};
        if (sprite->shape() == Sprite::Shape::Image) {
            texture = graphics.SpriteTexture(*sprite);
            if (!texture) return;
        }
    } else {
        const auto q = [](float v) { return static_cast<uint64_t>(std::lround(std::max(0.0f, v) * 4.0f)) & 0xfffff; };
        const float radius = std::min(cornerRadius, 0.5f * std::min(size.x, size.y));
        key = (uint64_t(0xE) << 60) | (q(size.x) << 40) | (q(size.y) << 20) | q(radius);
        mesh = &graphics.CachedMesh(key, [&](MeshData& out) { ProceduralShapes::RoundedRect(out, size, radius); });
        half = 0.5f * size;
    }
    const TextureRef* tex = texture ? &texture : nullptr;
    if (amount >= 1.0f) {
        const uint64_t shape = sprite ? (sprite->id() << 4) | 0x5 : key;
        if (!tex && DrawBaked(graphics, *mesh, shape, m, half, tint)) return;
        graphics.DrawMesh(*mesh, m, tint, tex);
        return;
    }
    _clipped.Clear();
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float edge = -half.x + 2.0f * half.x * amount;
            if (fillOrigin == 0)
                MeshClip::KeepBelow(*mesh, {1, 0}, edge, _clipped);
            else
                MeshClip::KeepBelow(*mesh, {-1, 0}, edge, _clipped);
            break;
        }
        case FillMethod::Vertical: {
            const float edge = -half.y + 2.0f * half.y * amount;
            if (fillOrigin == 0)
                MeshClip::KeepBelow(*mesh, {0, 1}, edge, _clipped);
            else
                MeshClip::KeepBelow(*mesh, {0, -1}, edge, _clipped);
            break;
        }
        case FillMethod::Radial360: {
            // Clockwise from the top by amount x 360 degrees: the right half (if passed) plus the
            // part before the boundary ray. Scaled so the angle is measured on the drawn shape.
            const float theta = amount * 2.0f * 3.14159265f;
            const glm::vec2 ray(std::sin(theta) * half.x, std::cos(theta) * half.y);
            const glm::vec2 before(ray.y, -ray.x);
            if (amount <= 0.5f) {
                MeshData right;
                MeshClip::KeepBelow(*mesh, {-1, 0}, 0.0f, right);
                MeshClip::KeepBelow(right, before, 0.0f, _clipped);
            } else {
                MeshClip::KeepBelow(*mesh, {-1, 0}, 0.0f, _clipped);
                MeshData left;
                MeshClip::KeepBelow(*mesh, {1, 0}, 0.0f, left);
                MeshClip::KeepBelow(left, before, 0.0f, _clipped);
            }
            break;
        }
    }
    graphics.DrawMesh(_clipped, m, tint, tex);
}

bool Image::DrawBaked(Graphics& graphics, const MeshData& mesh, uint64_t shape, const glm::mat4& m, glm::vec2 half,
                      const Color& tint) {
    // Most of the HUD holds still: a button's many feathered triangles cost far more than copying
    // their picture. The picture is drawn at the very place within a pixel where the shape stands,
    // so the copy lands on the same pixels as the triangles would.
    if (!graphics.bakeShapes || m[0][1] != 0.0f || m[1][0] != 0.0f || m[0][0] <= 0.0f || m[1][1] <= 0.0f) return false;
    const glm::vec2 centre(m[3][0], m[3][1]);
    const glm::vec2 extent = half * glm::vec2(m[0][0], m[1][1]);
    const float margin = float(Graphics::BAKED_MARGIN_PX);
    const glm::vec2 low = glm::floor(centre - extent) - margin, high = glm::ceil(centre + extent) + margin;
    const glm::ivec2 size(high - low);
    constexpr int MAX_SIDE = 512;  // a picture that big is not worth keeping
    if (size.x > MAX_SIDE || size.y > MAX_SIDE) return false;
    const auto q = [](float v) { return static_cast<uint64_t>(std::llround(double(v) * 256.0)); };
    const auto byte = [](float v) { return static_cast<uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint64_t look = 0xcbf29ce484222325ull;
    for (uint64_t part :
         {q(m[0][0]), q(m[1][1]), q(centre.x - low.x), q(centre.y - low.y), uint64_t(size.x), uint64_t(size.y),
          (byte(tint.r) << 24) | (byte(tint.g) << 16) | (byte(tint.b) << 8) | byte(tint.a)})
        look = (look ^ part) * 0x100000001b3ull;
    // Something that changes every frame (a pulse, a slide) is drawn as triangles: a new picture
    // each frame would cost more.
    if (look != _look) {
        _look = look;
        _steadyFrames = 0;
        return false;
    }
    if (++_steadyFrames < 2) return false;
    const glm::ivec2 topLeft(static_cast<int>(low.x), graphics.screenSize().y - static_cast<int>(high.y));
    const TextureRef picture =
        graphics.PlacedMeshTexture(shape, look, size, m, topLeft, tint, [&]() -> const MeshData& { return mesh; });
    if (!picture) return false;
    graphics.DrawQuad(picture, glm::mat4(1.0f), low, high, {0, 0, 1, 1}, Color::White());
    return true;
}

}  // namespace engine

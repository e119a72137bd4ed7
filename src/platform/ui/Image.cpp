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
        const uint64_t key = (uint64_t(0xE) << 60) | (q(size.x) << 40) | (q(size.y) << 20) | q(radius);
        mesh = &graphics.CachedMesh(key, [&](MeshData& out) { ProceduralShapes::RoundedRect(out, size, radius); });
        half = 0.5f * size;
    }
    const TextureRef* tex = texture ? &texture : nullptr;
    if (amount >= 1.0f) {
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

}  // namespace engine

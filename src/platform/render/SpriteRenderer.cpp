/*
 * Draws a sprite by one of three paths: a cached picture for upright, unflipped polygon shapes of
 * modest size, a textured quad for images, and plain triangles for the rest. One matrix, from the
 * unit box to screen pixels, serves them all and also decides whether the sprite is visible.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace engine {

namespace {

// Pictures bigger than this on screen are drawn as triangles.
constexpr int MAX_BAKED_SIDE = 256;
// Sprite pictures' keys, apart from every mesh renderer's (whose kind takes the top four bits).
constexpr uint64_t SPRITE_PICTURE = uint64_t(0xF) << 60;

uint64_t ColorBits(const Color& c) {
    // Clamping keeps a channel above 1 from spilling into its neighbour's bits; (1, 0.5, 0) gives
    // 0xFF8000. Alpha is left out.
    auto byte = [](float v) { return static_cast<uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

}  // namespace

void SpriteRenderer::Render(Graphics& graphics, const Camera& camera) {
    if (!sprite) return;
    const glm::vec2 size = sprite->size() * glm::vec2(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    glm::mat4 m = glm::scale(camera.worldToScreenMatrix() * transform().renderMatrix(), glm::vec3(size, 1.0f));
    if (upright) {
        glm::mat4 level(1.0f);
        // A column's length is the scale without the rotation. Length also drops the sign, so the
        // flip is put back.
        level[0][0] = glm::length(glm::vec2(m[0])) * (flipX ? -1.0f : 1.0f);
        level[1][1] = glm::length(glm::vec2(m[1])) * (flipY ? -1.0f : 1.0f);
        level[3] = m[3];
        m = level;
    }
    // Procedural sprites stay inside their unit box.
    if (!graphics.OnScreen(m, {0.5f, 0.5f})) return;
    if (upright && sprite->shape() == Sprite::Shape::Polygons && graphics.bakeShapes && m[0][0] > 0.0f &&
        m[1][1] > 0.0f) {
        const int side = static_cast<int>(std::lround(std::max(m[0][0], m[1][1])));
        const int picture = side + 2 * Graphics::BAKED_MARGIN_PX;
        if (side >= 1 && side <= MAX_BAKED_SIDE) {
            const glm::mat4 toPixels = glm::scale(
                glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * float(picture), 0.5f * float(picture), 0.0f)),
                glm::vec3(float(side), float(side), 1.0f));
            // The picture is keyed by sprite, side and colour but baked opaque. Alpha is applied
            // when the quad is drawn, so a fade reuses one picture.
            const TextureRef texture = graphics.MeshTexture(
                SPRITE_PICTURE | sprite->id(), (uint64_t(side) << 24) | ColorBits(color), {picture, picture}, toPixels,
                color.WithAlpha(1.0f), [&]() -> const MeshData& { return sprite->mesh(); });
            if (texture) {
                glm::mat4 square = m;
                square[0][0] = square[1][1] = float(side);
                // Half the picture in units of the shape's side, margin included: scaled by side,
                // the quad spans exactly `picture` pixels, one per texel.
                const float half = 0.5f * float(picture) / float(side);
                graphics.DrawQuad(texture, square, {-half, -half}, {half, half}, {0, 0, 1, 1}, Color(1, 1, 1, color.a));
                return;
            }
        }
    }
    if (sprite->shape() == Sprite::Shape::Image) {
        const TextureRef texture = graphics.SpriteTexture(*sprite);
        // Without a texture the image is skipped, not drawn as a plain coloured quad.
        if (texture) graphics.DrawMesh(sprite->mesh(), m, color, &texture);
        return;
    }
    graphics.DrawMesh(sprite->mesh(), m, color);
}

uint64_t SpriteRenderer::StillLook() const {
    uint64_t key = sprite ? sprite->look() : 0;
    // Multiplying by 8 frees three low bits for the flags: flipX with upright adds 5.
    key = key * 8 + (flipX ? 4 : 0) + (flipY ? 2 : 0) + (upright ? 1 : 0);
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (float c : channels) {
        uint32_t bits = 0;
        // Exact float bits, alpha included, so even a colour step too small for ColorBits alters
        // the key.
        std::memcpy(&bits, &c, sizeof bits);
        key = (key ^ bits) * 0x100000001b3ull;
    }
    return key;
}

}  // namespace engine

#include "platform/render/SpriteRenderer.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace engine {

void SpriteRenderer::Render(Graphics& graphics, const Camera& camera) {
    if (!sprite) return;
    const glm::vec2 size = sprite->size() * glm::vec2(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    const glm::mat4 m = glm::scale(camera.worldToScreenMatrix() * transform().renderMatrix(), glm::vec3(size, 1.0f));
    // Procedural sprites stay inside their unit box.
    if (!graphics.OnScreen(m, {0.5f, 0.5f})) return;
    if (sprite->shape() == Sprite::Shape::Image) {
        const TextureRef texture = graphics.SpriteTexture(*sprite);
        if (texture) graphics.DrawMesh(sprite->mesh(), m, color, &texture);
        return;
    }
    graphics.DrawMesh(sprite->mesh(), m, color);
}

uint64_t SpriteRenderer::StillLook() const {
    uint64_t key = sprite ? sprite->id() : 0;
    key = key * 4 + (flipX ? 2 : 0) + (flipY ? 1 : 0);
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (float c : channels) {
        uint32_t bits = 0;
        std::memcpy(&bits, &c, sizeof bits);
        key = (key ^ bits) * 0x100000001b3ull;
    }
    return key;
}

}  // namespace engine

#pragma once
#include <memory>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

/// Draws a Sprite (shared asset) tinted by `color`, centred on the object, `sprite->size()`
/// world units at scale 1. No sprite draws nothing.
class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    void Render(Graphics& graphics, const Camera& camera) override;
    uint64_t StillLook() const override;
};

}  // namespace engine

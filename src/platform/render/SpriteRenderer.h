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
    /// Drawn at its object's place and size but never turned with it, like a bubble's glass: a
    /// mark that must read the same way up on a swinging formation. An upright flat-polygon sprite
    /// is drawn once into a texture at its size on screen and then copied.
    bool upright = false;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    void Render(Graphics& graphics, const Camera& camera) override;
    uint64_t StillLook() const override;
};

}  // namespace engine

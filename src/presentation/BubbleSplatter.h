#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

/// The paint decal a popped bubble leaves behind: one of a few splash shapes in the bubble's
/// splatter colour, a little bigger or smaller and turned at random.
class BubbleSplatter : public engine::Behaviour<BubbleSplatter> {
public:
    /// Relative random scale spread, 0 to 1.
    float scaleVariation = 0.1f;
    bool randomizeRotation = true;
    /// The decal's renderer, usually on a child; its alpha is the decal's, whatever the colour's.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    /// A random splatter will be spawned: the shapes to choose from. At least one.
    std::vector<std::shared_ptr<engine::Sprite>> splatterSprites;

    /// Sets up a fresh decal at `pos` in `color` (its alpha ignored).
    void Initialize(glm::vec3 pos, engine::Color color);

    /// Before its first frame the decal takes its sorting order from the time since the level
    /// was loaded, in hundredths of a second: a newer decal draws over an older one.
    void Start() override;
};

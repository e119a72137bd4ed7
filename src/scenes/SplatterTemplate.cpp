#include "scenes/SplatterTemplate.h"

#include <cstdint>

#include "bubbles/DestroySelfAfter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenAnimation.h"
#include "presentation/BubbleSplatter.h"

namespace scenes {

using namespace engine;

namespace {

// Paint, not glass: a little of the level shows through, but not so much that a splatter on a
// dark background loses its colour's 3:1 contrast.
constexpr float DECAL_ALPHA = 0.9f;
// The splash's core about as wide as the bubble was, its streaks reaching past the neighbours.
constexpr float DECAL_SIZE = 1.9f;
constexpr float LIFETIME = 10.0f;
constexpr float FADE_SECONDS = 1.5f;
// Shapes that read as different splashes side by side.
constexpr uint32_t SHAPE_SEEDS[] = {3, 11, 29, 47, 73};

}  // namespace

SceneObject& BuildSplatterTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("Splatter");
    // The shape turns and scales on a child, so the copy's own pose is only where it lies.
    SceneObject& decal = engine.CreateObject("Decal", &root.transform());
    decal.transform().SetLocalScale(glm::vec3(DECAL_SIZE));
    auto& look = decal.AddComponent<SpriteRenderer>();
    look.color = Color::White().WithAlpha(DECAL_ALPHA);
    look.sortingLayer = DecalSortingLayer;

    auto& splatter = root.AddComponent<BubbleSplatter>();
    splatter.spriteRenderer = look;
    for (uint32_t seed : SHAPE_SEEDS) splatter.splatterSprites.push_back(Sprite::Splatter(seed));
    look.sprite = splatter.splatterSprites.front();

    root.AddComponent<DestroySelfAfter>().seconds = LIFETIME;
    auto& fade = root.AddComponent<TweenAnimation>();
    fade.kind = TweenAnimation::Kind::Fade;
    fade.toAlpha = 0.0f;
    fade.duration = FADE_SECONDS;
    fade.delay = LIFETIME - FADE_SECONDS;
    fade.ease = Ease::InQuad;
    fade.playOnEnable = true;
    return root;
}

}  // namespace scenes

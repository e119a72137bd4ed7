#include "scenes/ParticleTemplates.h"

#include <string>
#include <utility>

#include "platform/render/ParticleSystem.h"
#include "scenes/BubbleLook.h"

namespace scenes {

using namespace engine;
using Shape = ParticleSystem::Shape;

namespace {

// The source's warm clear glass and its star.
constexpr Color SOURCE_GLASS = Color::FromHex(0xfff1c9);
constexpr Color SOURCE_STAR = Color::FromHex(0xffc928);

Color Lighter(const Color& c, float towardWhite) { return Color::Lerp(c, Color::White().WithAlpha(c.a), towardWhite); }

/// One layer of a burst: the template's root, or a child drawn over the layers made before it.
ParticleSystem& Layer(Engine& engine, SceneObject*& root, const std::string& name, int order) {
    SceneObject& object = root ? engine.CreateObject(name, &root->transform()) : engine.CreateTemplate(name);
    if (!root) root = &object;
    auto& system = object.AddComponent<ParticleSystem>();
    system.sortingOrder = order;
    return system;
}

}  // namespace

SceneObject& BuildBubblePopTemplate(Engine& engine, const BubbleColorAsset& asset) {
    const Color colour = asset.color;
    const Color splatter = asset.splatterColor;
    const BubbleColorAsset::Particles& flung = asset.particles;
    SceneObject* root = nullptr;
    const int order = SortingOrder::PopBurst;

    // The glass giving way: a flash of the liquid's colour where the bubble was, gone in a blink,
    // and a thin bright ring leaving its rim.
    auto& puff = Layer(engine, root, "BubblePop", order);
    puff.stopAction = ParticleSystem::StopAction::Destroy;
    puff.count = 4;
    puff.speed = {0.4f, 1.2f};
    puff.emitRadius = {0.0f, 0.15f};
    puff.drag = 5.0f;
    puff.lifetime = {0.18f, 0.26f};
    puff.startSize = {0.8f, 1.0f};
    puff.endSize = 1.6f;
    puff.sizeEase = Ease::OutQuad;
    puff.softness = 1.0f;
    puff.startColor = Lighter(colour, 0.6f).WithAlpha(0.7f);
    puff.endColor = colour.WithAlpha(0.0f);
    puff.colorEase = Ease::OutQuad;

    auto& ring = Layer(engine, root, "Ring", order);
    ring.shape = Shape::Ring;
    ring.ringWidth = 0.25f;
    ring.count = 1;
    ring.speed = {0, 0};
    ring.lifetime = {0.26f, 0.26f};
    ring.startSize = {1.0f, 1.0f};
    ring.endSize = 2.4f;
    ring.sizeEase = Ease::OutCubic;
    ring.startColor = Lighter(colour, 0.7f);
    ring.endColor = Lighter(colour, 0.4f).WithAlpha(0.0f);
    ring.colorEase = Ease::InQuad;

    // The liquid flung out as droplets that streak, slow and drip, as the colour's file sets them
    // (count, tint, and the size, speed and lifetime they spread around); some in the splatter's
    // shade.
    auto& droplets = Layer(engine, root, "Droplets", order);
    droplets.count = static_cast<int>(flung.count);
    droplets.speed = {0.45f * flung.speed, 1.08f * flung.speed};
    droplets.emitRadius = {0.2f, 0.4f};
    droplets.drag = 3.5f;
    droplets.gravity = 9.0f;
    droplets.lifetime = {0.8f * flung.lifetime, 1.35f * flung.lifetime};
    droplets.startSize = {0.5f * flung.size, 0.9f * flung.size};
    droplets.endSize = 0.25f;
    droplets.sizeEase = Ease::InQuad;
    droplets.velocityStretch = 0.035f;
    droplets.softness = 0.0f;
    droplets.startColor = flung.color;
    droplets.endColor = flung.color.WithAlpha(0.0f);
    droplets.colorEase = Ease::InCubic;

    auto& drops = Layer(engine, root, "SplatterDrops", order);
    drops.count = 8;
    drops.speed = {1.5f, 4.5f};
    drops.emitRadius = {0.1f, 0.35f};
    drops.drag = 3.0f;
    drops.gravity = 11.0f;
    drops.lifetime = {0.5f, 0.8f};
    drops.startSize = {0.1f, 0.18f};
    drops.endSize = 0.4f;
    drops.sizeEase = Ease::InQuad;
    drops.softness = 0.0f;
    drops.startColor = splatter;
    drops.endColor = splatter.WithAlpha(0.0f);
    drops.colorEase = Ease::InCubic;

    // A few glints of light off the breaking glass.
    auto& sparkles = Layer(engine, root, "Sparkles", order);
    sparkles.shape = Shape::Sparkle;
    sparkles.count = 4;
    sparkles.speed = {0.8f, 2.4f};
    sparkles.emitRadius = {0.15f, 0.4f};
    sparkles.drag = 2.5f;
    sparkles.lifetime = {0.3f, 0.55f};
    sparkles.startSize = {0.4f, 0.65f};
    sparkles.endSize = 0.0f;
    sparkles.sizeEase = Ease::InQuad;
    sparkles.startRotation = {-20.0f, 20.0f};
    sparkles.spin = {-200.0f, 200.0f};
    sparkles.startColor = Color::White();
    sparkles.endColor = Lighter(colour, 0.6f).WithAlpha(0.0f);
    sparkles.colorEase = Ease::InQuad;
    return *root;
}

SceneObject& BuildSourceBurstTemplate(Engine& engine) {
    SceneObject* root = nullptr;
    const int order = SortingOrder::SourceBurst;

    // A warm flash that swells over the source and fades.
    auto& flash = Layer(engine, root, "SourceBurst", order);
    flash.stopAction = ParticleSystem::StopAction::Destroy;
    flash.count = 1;
    flash.speed = {0, 0};
    flash.lifetime = {0.3f, 0.3f};
    flash.startSize = {3.0f, 3.0f};
    flash.endSize = 1.8f;
    flash.sizeEase = Ease::OutQuad;
    flash.softness = 0.8f;
    flash.startColor = Lighter(SOURCE_GLASS, 0.6f);
    flash.endColor = SOURCE_STAR.WithAlpha(0.0f);

    // The glass bursting: a crisp golden ring racing out.
    auto& ring = Layer(engine, root, "Ring", order);
    ring.shape = Shape::Ring;
    ring.ringWidth = 0.12f;
    ring.count = 1;
    ring.speed = {0, 0};
    ring.lifetime = {0.4f, 0.4f};
    ring.startSize = {2.4f, 2.4f};
    ring.endSize = 3.0f;
    ring.sizeEase = Ease::OutCubic;
    ring.startColor = Lighter(SOURCE_STAR, 0.5f);
    ring.endColor = Lighter(SOURCE_STAR, 0.3f).WithAlpha(0.0f);
    ring.colorEase = Ease::InQuad;

    // Slivers of the clear glass, thrown out and falling.
    auto& shards = Layer(engine, root, "Shards", order);
    shards.count = 12;
    shards.speed = {4.0f, 8.0f};
    shards.emitRadius = {0.7f, 1.1f};
    shards.drag = 2.0f;
    shards.gravity = 9.0f;
    shards.lifetime = {0.7f, 1.1f};
    shards.startSize = {0.1f, 0.18f};
    shards.endSize = 0.4f;
    shards.sizeEase = Ease::InQuad;
    shards.velocityStretch = 0.06f;
    shards.softness = 0.0f;
    shards.startColor = Lighter(SOURCE_GLASS, 0.5f).WithAlpha(0.85f);
    shards.endColor = SOURCE_GLASS.WithAlpha(0.0f);
    shards.colorEase = Ease::InCubic;

    // Golden embers that drift and sink long after the flash.
    auto& embers = Layer(engine, root, "Embers", order);
    embers.count = 28;
    embers.speed = {1.5f, 7.5f};
    embers.emitRadius = {0.4f, 1.1f};
    embers.drag = 2.2f;
    embers.gravity = 1.8f;
    embers.lifetime = {1.0f, 1.7f};
    embers.startSize = {0.1f, 0.2f};
    embers.endSize = 0.3f;
    embers.sizeEase = Ease::InCubic;
    embers.velocityStretch = 0.03f;
    embers.softness = 0.3f;
    embers.startColor = Lighter(SOURCE_STAR, 0.35f);
    embers.endColor = Color::FromHex(0xff9a1c, 0.0f);
    embers.colorEase = Ease::InCubic;

    // Big twinkles that turn from white to gold as they slow.
    auto& sparkles = Layer(engine, root, "Sparkles", order);
    sparkles.shape = Shape::Sparkle;
    sparkles.count = 12;
    sparkles.speed = {2.0f, 6.5f};
    sparkles.emitRadius = {0.5f, 1.1f};
    sparkles.drag = 2.4f;
    sparkles.gravity = 0.8f;
    sparkles.lifetime = {0.9f, 1.5f};
    sparkles.startSize = {0.6f, 1.0f};
    sparkles.endSize = 0.0f;
    sparkles.sizeEase = Ease::InCubic;
    sparkles.startRotation = {-15.0f, 15.0f};
    sparkles.spin = {-140.0f, 140.0f};
    sparkles.startColor = Color::White();
    sparkles.endColor = SOURCE_STAR.WithAlpha(0.0f);
    sparkles.colorEase = Ease::InCubic;
    return *root;
}

SceneObject& BuildBombBlastTemplate(Engine& engine) {
    SceneObject* root = nullptr;
    const int order = SortingOrder::SourceBurst;
    const Color fire = Color::FromHex(0xff8a1f);
    const Color hot = Color::FromHex(0xfff3b0);

    // A white-hot flash the size of the blast.
    auto& flash = Layer(engine, root, "BombBlast", order);
    flash.stopAction = ParticleSystem::StopAction::Destroy;
    flash.count = 1;
    flash.speed = {0, 0};
    flash.lifetime = {0.25f, 0.25f};
    flash.startSize = {3.4f, 3.4f};
    flash.endSize = 2.2f;
    flash.sizeEase = Ease::OutQuad;
    flash.softness = 0.7f;
    flash.startColor = hot;
    flash.endColor = fire.WithAlpha(0.0f);

    // The shock front: a ring racing out to the blast radius and a little past it.
    auto& ring = Layer(engine, root, "Shock", order);
    ring.shape = Shape::Ring;
    ring.ringWidth = 0.16f;
    ring.count = 1;
    ring.speed = {0, 0};
    ring.lifetime = {0.35f, 0.35f};
    ring.startSize = {0.6f, 0.6f};
    ring.endSize = 3.6f;
    ring.sizeEase = Ease::OutCubic;
    ring.startColor = Color::White();
    ring.endColor = hot.WithAlpha(0.0f);
    ring.colorEase = Ease::InQuad;

    // Rolling fire that swells and cools to smoke.
    auto& flames = Layer(engine, root, "Fire", order);
    flames.count = 18;
    flames.speed = {1.0f, 4.5f};
    flames.emitRadius = {0.0f, 0.6f};
    flames.drag = 3.0f;
    flames.gravity = -1.5f;
    flames.lifetime = {0.5f, 0.9f};
    flames.startSize = {0.6f, 1.0f};
    flames.endSize = 1.6f;
    flames.sizeEase = Ease::OutQuad;
    flames.softness = 0.9f;
    flames.startColor = Lighter(fire, 0.3f);
    flames.endColor = Color::FromHex(0x3a3440, 0.0f);
    flames.colorEase = Ease::OutQuad;

    // Sparks flung far and falling.
    auto& sparks = Layer(engine, root, "Sparks", order);
    sparks.count = 26;
    sparks.speed = {6.0f, 12.0f};
    sparks.emitRadius = {0.2f, 0.5f};
    sparks.drag = 2.5f;
    sparks.gravity = 7.0f;
    sparks.lifetime = {0.5f, 1.0f};
    sparks.startSize = {0.08f, 0.16f};
    sparks.endSize = 0.3f;
    sparks.sizeEase = Ease::InQuad;
    sparks.velocityStretch = 0.05f;
    sparks.softness = 0.2f;
    sparks.startColor = hot;
    sparks.endColor = fire.WithAlpha(0.0f);
    sparks.colorEase = Ease::InCubic;
    return *root;
}

}  // namespace scenes

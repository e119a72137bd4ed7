#include "scenes/BackgroundTemplates.h"

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/core/Transform.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/BackgroundSpawner.h"
#include "presentation/CoverView.h"
#include "presentation/Rotate.h"
#include "scenes/BubbleLook.h"
#include "scenes/ScreenLayout.h"

namespace scenes {

using namespace engine;

namespace {

// Back to front within the backdrop layer, all of it under the paint decals and the walls.
constexpr int SKY_ORDER = SortingOrder::Background;
constexpr int GLOW_ORDER = SortingOrder::Background + 1;
constexpr int RAY_ORDER = SortingOrder::Background + 2;
constexpr int STAR_ORDER = SortingOrder::Background + 3;
constexpr int FAR_HILL_ORDER = SortingOrder::Background + 4;
constexpr int NEAR_HILL_ORDER = SortingOrder::Background + 5;

// How far in front of the camera the background stands: well behind the board, 10 units away.
constexpr float BACKGROUND_DEPTH = 20.0f;

/// A 0..1 draw, the same every start-up for a given seed: backgrounds look alike every launch.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : _rng(seed) {}
    float operator()(float low = 0.0f, float high = 1.0f) {
        return std::uniform_real_distribution<float>(low, high)(_rng);
    }

private:
    std::mt19937 _rng;
};

SpriteRenderer& Piece(Engine& engine, Transform& parent, const char* name, std::shared_ptr<Sprite> sprite, glm::vec3 at,
                      glm::vec2 scale, Color color, int order, float degrees = 0.0f) {
    SceneObject& object = engine.CreateObject(name, &parent);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalScale({scale, 1.0f});
    if (degrees != 0.0f) object.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    auto& look = object.AddComponent<SpriteRenderer>();
    look.sprite = std::move(sprite);
    look.color = color;
    look.sortingLayer = SortingLayer::Backdrop;
    look.sortingOrder = order;
    // Everything but the turning shafts holds still: drawn once and copied every frame.
    look.still = true;
    return look;
}

/// What one background is made of; a part with a count of 0 is left out.
struct BackgroundLook {
    const char* name;
    Color top, bottom;
    uint32_t seed;
    int skyLights;     // soft light discs baked into the gradient
    float bokehAlpha;  // the lights are white: only their strength is chosen
    int bokeh;         // a layer of further soft discs
    int stars;
    float starAlpha;
    Color starTint;
    glm::vec2 glowAt;  // a moon's halo, when glowRadius > 0
    float glowRadius;
    Color glowColor;
    int rays;  // light shafts turning slowly about a point above the view
    glm::vec2 raysFrom;
    Color rayColor;
    float rayDegreesPerSecond;
    Color farHills, nearHills;  // silhouettes along the bottom, when alpha > 0
};

void AddBokeh(Engine& engine, SceneObject& root, const BackgroundLook& look) {
    if (look.bokeh <= 0) return;
    // A clear gradient is just its soft discs: a layer of out-of-focus lights.
    Piece(engine, root.transform(), "Bokeh",
          Sprite::Gradient(BACKGROUND_SIZE, Color::Clear(), Color::Clear(), look.seed + 101, look.bokeh), {0, 0, 0},
          glm::vec2(1.0f), Color(1.0f, 1.0f, 1.0f, look.bokehAlpha), GLOW_ORDER);
}

void AddGlow(Engine& engine, SceneObject& root, const BackgroundLook& look, const std::shared_ptr<Sprite>& circle) {
    if (look.glowRadius <= 0.0f) return;
    // Rings of faint light stacked into a soft halo, with the moon's pale disc in the middle.
    constexpr int RINGS = 14;
    for (int i = 0; i < RINGS; ++i) {
        const float t = static_cast<float>(i) / RINGS;
        const float diameter = 2.0f * look.glowRadius * (1.0f - 0.85f * std::sqrt(t));
        Piece(engine, root.transform(), "Glow", circle, {look.glowAt, 0.0f}, glm::vec2(diameter), look.glowColor,
              GLOW_ORDER);
    }
    Piece(engine, root.transform(), "Moon", circle, {look.glowAt, 0.0f}, glm::vec2(0.22f * look.glowRadius),
          look.glowColor.WithAlpha(0.35f), GLOW_ORDER);
}

void AddRays(Engine& engine, SceneObject& root, const BackgroundLook& look) {
    if (look.rays <= 0) return;
    SceneObject& pivot = engine.CreateObject("Rays", &root.transform());
    pivot.transform().SetLocalPosition({look.raysFrom, 0.0f});
    auto& turn = pivot.AddComponent<Varnok::Visual::Rotate>();
    turn.speed = 1.0f;
    turn.eulerAngles = {0.0f, 0.0f, look.rayDegreesPerSecond};
    Scatter scatter(look.seed + 202);
    constexpr float LENGTH = 48.0f;
    // Bright where the light comes in, fading out toward the far end.
    const auto shaft = Sprite::Gradient({1.0f, LENGTH}, look.rayColor.WithAlpha(0.0f), look.rayColor, 1, 0);
    for (int i = 0; i < look.rays; ++i) {
        SceneObject& arm = engine.CreateObject("Ray", &pivot.transform());
        arm.transform().SetLocalEulerAngles({0.0f, 0.0f, 360.0f * static_cast<float>(i) / look.rays + scatter(-6, 6)});
        Piece(engine, arm.transform(), "Shaft", shaft, {0.0f, -0.5f * LENGTH, 0.0f}, {scatter(2.0f, 5.5f), 1.0f},
              Color(1.0f, 1.0f, 1.0f, scatter(0.5f, 1.0f)), RAY_ORDER)
            .still = false;
    }
}

void AddStars(Engine& engine, SceneObject& root, const BackgroundLook& look, const std::shared_ptr<Sprite>& circle) {
    Scatter scatter(look.seed + 303);
    for (int i = 0; i < look.stars; ++i) {
        // Most stars high up, thinning out toward the hills.
        const float up = 1.0f - scatter() * scatter();
        // Across the widest view, not the whole width: most screens show only the middle.
        const glm::vec3 at{scatter(-20.0f, 20.0f), (up - 0.45f) * BACKGROUND_SIZE.y, 0.0f};
        const float size = scatter(0.07f, 0.17f);
        Piece(engine, root.transform(), "Star", circle, at, glm::vec2(size),
              look.starTint.WithAlpha(look.starAlpha * scatter(0.35f, 1.0f)), STAR_ORDER);
    }
}

void AddHills(Engine& engine, SceneObject& root, const BackgroundLook& look, const std::shared_ptr<Sprite>& circle) {
    Scatter scatter(look.seed + 404);
    const float bottom = -0.5f * BACKGROUND_SIZE.y;
    // Wide gentle domes: far ones higher and paler, near ones lower and darker.
    auto row = [&](const Color& color, float crest, int count, int order) {
        if (color.a <= 0.0f) return;
        for (int i = 0; i < count; ++i) {
            const float x = BACKGROUND_SIZE.x * (static_cast<float>(i) / (count - 1) - 0.5f) + scatter(-3, 3);
            const float diameter = scatter(20.0f, 34.0f);
            const float top = crest + scatter(-1.5f, 1.5f);
            Piece(engine, root.transform(), "Hill", circle, {x, top - 0.5f * diameter, 0.0f}, glm::vec2(diameter),
                  color, order);
        }
    };
    row(look.farHills, bottom + 6.5f, 6, FAR_HILL_ORDER);
    row(look.nearHills, bottom + 4.0f, 5, NEAR_HILL_ORDER);
}

SceneObject& BuildBackground(Engine& engine, const BackgroundLook& look, const std::shared_ptr<Sprite>& circle) {
    SceneObject& root = engine.CreateTemplate(std::string("Background ") + look.name);
    // A tall phone's view is taller than the sky: the whole backdrop grows to cover it.
    root.AddComponent<CoverView>().size = BACKGROUND_SIZE;
    Piece(engine, root.transform(), "Sky",
          Sprite::Gradient(BACKGROUND_SIZE, look.top, look.bottom, look.seed, look.skyLights), {0, 0, 0},
          glm::vec2(1.0f), Color::White(), SKY_ORDER);
    AddBokeh(engine, root, look);
    AddGlow(engine, root, look, circle);
    AddRays(engine, root, look);
    AddStars(engine, root, look, circle);
    AddHills(engine, root, look, circle);
    return root;
}

constexpr Color NONE = Color::Clear();

// Each sky stays dark and greyed, its lights faint: the bubbles are the brightest, most
// saturated things on screen on every background.
const BackgroundLook LOOKS[] = {
    {.name = "Twilight",
     .top = Color::FromHex(0x19224a),
     .bottom = Color::FromHex(0x0c1330),
     .seed = 11,
     .skyLights = 5,
     .bokehAlpha = 0.5f,
     .bokeh = 4,
     .stars = 70,
     .starAlpha = 0.55f,
     .starTint = Color::FromHex(0xdfe6ff),
     .glowAt = {},
     .glowRadius = 0.0f,
     .glowColor = NONE,
     .rays = 0,
     .raysFrom = {},
     .rayColor = NONE,
     .rayDegreesPerSecond = 0.0f,
     .farHills = Color::FromHex(0x141c40),
     .nearHills = Color::FromHex(0x0a0f26)},
    {.name = "Deep Sea",
     .top = Color::FromHex(0x0b2f3c),
     .bottom = Color::FromHex(0x05141c),
     .seed = 23,
     .skyLights = 3,
     .bokehAlpha = 0.45f,
     .bokeh = 8,
     .stars = 0,
     .starAlpha = 0.0f,
     .starTint = NONE,
     .glowAt = {},
     .glowRadius = 0.0f,
     .glowColor = NONE,
     .rays = 14,
     .raysFrom = {-5.0f, 22.0f},
     .rayColor = Color::FromHex(0xb8f4ee, 0.05f),
     .rayDegreesPerSecond = 1.2f,
     .farHills = NONE,
     .nearHills = Color::FromHex(0x04101a)},
    {.name = "Violet Dusk",
     .top = Color::FromHex(0x281f4a),
     .bottom = Color::FromHex(0x130e27),
     .seed = 52,
     .skyLights = 4,
     .bokehAlpha = 0.5f,
     .bokeh = 3,
     .stars = 30,
     .starAlpha = 0.45f,
     .starTint = Color::FromHex(0xf1e6ff),
     // Below the HUD band (whose bottom is 4.2 units under the view's top): higher, the moon's disc
     // showed through the gem label's see-through pill.
     .glowAt = {5.5f, 10.8f},
     .glowRadius = 4.5f,
     .glowColor = Color::FromHex(0xd9c8ff, 0.012f),
     .rays = 0,
     .raysFrom = {},
     .rayColor = NONE,
     .rayDegreesPerSecond = 0.0f,
     .farHills = Color::FromHex(0x1e1740),
     .nearHills = Color::FromHex(0x100b22)},
    {.name = "Ember Night",
     .top = Color::FromHex(0x170c1e),
     .bottom = Color::FromHex(0x3a1a2c),
     .seed = 41,
     .skyLights = 3,
     .bokehAlpha = 0.45f,
     .bokeh = 8,
     .stars = 40,
     .starAlpha = 0.5f,
     .starTint = Color::FromHex(0xffd9c2),
     .glowAt = {},
     .glowRadius = 0.0f,
     .glowColor = NONE,
     .rays = 0,
     .raysFrom = {},
     .rayColor = NONE,
     .rayDegreesPerSecond = 0.0f,
     .farHills = NONE,
     .nearHills = Color::FromHex(0x12080f)},
};

}  // namespace

std::vector<Ref<SceneObject>> BuildBackgroundTemplates(Engine& engine) {
    const auto circle = Sprite::Circle();
    std::vector<Ref<SceneObject>> templates;
    for (const BackgroundLook& look : LOOKS) templates.emplace_back(BuildBackground(engine, look, circle));
    return templates;
}

SceneObject& AddBackgroundSpawner(Engine& engine, Transform& cameraTransform,
                                  const std::vector<Ref<SceneObject>>& backgroundPrefabs) {
    SceneObject& object = engine.CreateObject("BackgroundSpawner", &cameraTransform);
    object.transform().SetLocalScale(glm::vec3(VIEW_SCALE));
    auto& spawner = object.AddComponent<BackgroundSpawner>();
    // Centred on the camera as it starts; as the spawner's child the copy then moves with it.
    spawner.worldPos = cameraTransform.position() + glm::vec3(0.0f, 0.0f, BACKGROUND_DEPTH);
    spawner.backgroundPrefabs = backgroundPrefabs;
    return object;
}

}  // namespace scenes

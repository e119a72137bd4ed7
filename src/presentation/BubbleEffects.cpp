#include "presentation/BubbleEffects.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/DestroySelfAfter.h"
#include "bubbles/Extensions.h"
#include "data/BubbleData.h"
#include "data/PrefabsData.h"
#include "game/GameManager.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenAnimation.h"
#include "presentation/BubbleLiquid.h"
#include "presentation/BubbleSplatter.h"
#include "presentation/FallingBubble.h"

namespace {

// Where the decal and the burst appear, from the popped bubble's centre. What draws over what is
// up to their sorting, not their depth.
constexpr glm::vec3 SPLATTER_OFFSET{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 PARTICLES_OFFSET{0.0f, 0.0f, -0.75f};

// The container counts as centred once it is this close in the plane; its depth is not looked at.
constexpr float CENTRED_DISTANCE = 0.01f;
// Fraction of the remaining offset the container covers per second of frame time.
constexpr float CENTRING_RATE = 2.0f;

constexpr float FILL_HOLD_MIN = 0.2f;
constexpr float FILL_HOLD_MAX = 0.5f;

// A falling bubble gets a random sideways push of at most this, a small downward one, and falls
// twice as fast as the world's gravity would pull it; after a few seconds it is well off screen.
constexpr float FALL_SIDEWAYS_IMPULSE = 3.0f;
constexpr float FALL_DOWNWARD_IMPULSE = 1.0f;
constexpr float FALL_GRAVITY_SCALE = 2.0f;
constexpr float FALL_LIFETIME = 3.0f;
// A cut-off bubble's look draws over every bubble it falls past (glass and liquid alike).
constexpr int FALLING_ORDER_LIFT = 2;

/// The engine's own parts that may sit on a bubble's object. A falling bubble keeps its body and
/// its animation; everything else there is game logic and goes.
bool IsEnginePart(const engine::Component& component) {
    return dynamic_cast<const engine::Rigidbody2D*>(&component) ||
           dynamic_cast<const engine::Collider2D*>(&component) || dynamic_cast<const engine::Animator*>(&component) ||
           dynamic_cast<const engine::Renderer*>(&component) ||
           dynamic_cast<const engine::TweenAnimation*>(&component) ||
           dynamic_cast<const engine::AudioSource*>(&component);
}

}  // namespace

void BubbleEffects::Awake() {
    _bubble = GetComponent<Bubble>();
    _liquid = GetComponentInChildren<BubbleLiquid>(true);
    _symbol = GetComponentInChildren<BubbleSymbolView>(true);
}

void BubbleEffects::Start() { StartCoroutine(Co_FillLiquid()); }

void BubbleEffects::AttachToFormation(glm::vec3 startPos) {
    if (container) container->transform().SetPosition(startPos);
    if (animator) animator->SetTrigger(s_Attach);
    StartCoroutine(Co_CenterContainer());
}

engine::Coroutine BubbleEffects::Co_CenterContainer() {
    while (container) {
        engine::Transform& visuals = container->transform();
        const glm::vec3 offset = visuals.localPosition();
        if (glm::length(glm::vec2(offset)) <= CENTRED_DISTANCE) {
            visuals.SetLocalPosition(glm::vec3(0.0f));
            co_return;
        }
        const float step = std::clamp(CENTRING_RATE * engine::Time::deltaTime(), 0.0f, 1.0f);
        visuals.SetLocalPosition(glm::mix(offset, glm::vec3(0.0f), step));
        co_await engine::NextFrame{};
    }
}

void BubbleEffects::ShowPop() {
    if (!_bubble) return;
    if (const BubbleData* data = _bubble->Data().get())
        ShowBurst(gameObject().engine(), *data, _bubble->transform().position());
}

void BubbleEffects::ShowBurst(engine::Engine& engine, const BubbleData& data, glm::vec3 at) {
    engine::SceneObject* splatterPrefab =
        GameManager::Instance ? GameManager::Instance->Prefabs().SplatterPrefab() : nullptr;
    if (splatterPrefab) {
        engine::SceneObject& splatter = engine.Instantiate(*splatterPrefab);
        if (auto* decal = splatter.GetComponent<BubbleSplatter>())
            decal->Initialize(at + SPLATTER_OFFSET, data.SplatterColor());
    }
    if (engine::SceneObject* particles = data.ExplodeParticlesPrefab())
        engine.Instantiate(*particles, at + PARTICLES_OFFSET, particles->transform().rotation());
}

void BubbleEffects::ShowFall() {
    if (!_bubble || !container) {
        ShowPop();
        return;
    }
    Bubble& bubble = *_bubble;
    engine::Engine& engine = gameObject().engine();
    const glm::vec3 at = bubble.transform().position();
    const BubbleFormation* formation = bubble.FormationAttachedTo().Get();
    const glm::vec3 centre = formation ? formation->transform().position() : at;

    engine::SceneObject& falling = engine.CreateObject("FallingBubble");
    falling.transform().SetPosition(at);
    auto& fall = falling.AddComponent<FallingBubble>();
    fall.data = bubble.Data();
    fall.Launch(glm::vec2(at), glm::vec2(centre));

    // The visuals go with it as they stand, squash and slide-in left where they are; nothing of
    // the bubble's own moves them from here on.
    if (animator) animator->SetEnabled(false);
    engine::SceneObject& visuals = *container;
    container = nullptr;
    visuals.transform().SetParent(&falling.transform(), true);
    // Over the bubbles it falls past, the liquid still under its own glass.
    for (engine::MeshRenderer* renderer : visuals.GetComponentsInChildren<engine::MeshRenderer>())
        renderer->sortingOrder += FALLING_ORDER_LIFT;
}

void BubbleEffects::ShowColor(const BubbleData& data) {
    if (_symbol) _symbol->Show(data.Symbol());
}

void BubbleEffects::Disconnect() {
    engine::SceneObject& object = gameObject();
    engine::Engine& engine = object.engine();

    const float sideways = engine::Random::Range(-FALL_SIDEWAYS_IMPULSE, FALL_SIDEWAYS_IMPULSE);
    auto& body = Extensions::GetOrAddComponent<engine::Rigidbody2D>(object);
    body.SetGravityScale(FALL_GRAVITY_SCALE);
    body.AddForce({sideways, -FALL_DOWNWARD_IMPULSE}, engine::ForceMode2D::Impulse);

    if (auto* collider = object.GetComponent<engine::CircleCollider2D>()) engine.Destroy(*collider);
    // This component goes too; it stays usable until the end of the frame.
    for (const auto& component : object.components())
        if (!IsEnginePart(*component)) engine.Destroy(*component);

    if (_bubble) {
        // Over the bubbles it falls past.
        if (engine::MeshRenderer* renderer = _bubble->RendererCached()) renderer->sortingOrder += 1;
        _bubble->FormationAttachedTo() = nullptr;
    }
    transform().SetParent(nullptr, true);
    if (animator) animator->SetTrigger(s_Disconnect);
    object.AddComponent<DestroySelfAfter>().seconds = FALL_LIFETIME;
}

engine::Coroutine BubbleEffects::Co_FillLiquid() {
    if (!_liquid) co_return;
    const float initial = _liquid->fillAmount;
    _liquid->fillAmount = 1.0f;
    co_await engine::WaitForSeconds{engine::Random::Range(FILL_HOLD_MIN, FILL_HOLD_MAX)};
    // No clamp: the level may end up to one frame's drain below where it was.
    while (_liquid && _liquid->fillAmount > initial) {
        _liquid->fillAmount -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

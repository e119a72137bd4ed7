#include "bubbles/Bubble.h"

#include "bubbles/BubbleColorPicker.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/BubbleSameColorDestroyer.h"
#include "bubbles/Extensions.h"
#include "bubbles/ShotCourse.h"
#include "data/BubbleData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/MeshRenderer.h"

Bubble::Bubble() = default;
Bubble::Bubble(const Bubble& other) = default;
Bubble::~Bubble() = default;

engine::Color Bubble::StartingColorID() const {
    const auto* picker = GetComponent<BubbleColorPicker>();
    return picker ? picker->ColorID() : engine::Color::Clear();
}

engine::Color Bubble::ColorForShooterLine() const { return _data ? _data->SplatterColor() : engine::Color::White(); }

void Bubble::Initialize(std::shared_ptr<const BubbleData> data) {
    _data = std::move(data);
    _renderer = GetComponentInChildren<engine::MeshRenderer>();
    if (_renderer && _data) {
        _renderer->material = _data->Material();
        // The liquid is the glass's colour; it keeps its own fill and wobble properties.
        for (auto* renderer : GetComponentsInChildren<engine::MeshRenderer>())
            if (renderer->mesh.kind == engine::MeshKind::Liquid) renderer->material.color = _data->Material().color;
    }
    _collider = GetComponent<engine::CircleCollider2D>();
    _effects = GetComponent<IBubbleEffects>();
    if (_effects && _data) _effects->ShowColor(*_data);
}

void Bubble::Pop() { PopShowing(&IBubbleEffects::ShowPop); }

void Bubble::Drop() { PopShowing(&IBubbleEffects::ShowFall); }

void Bubble::PopShowing(void (IBubbleEffects::*show)()) {
    // A bubble popped earlier in this frame (by another chain or the bomb) is already gone.
    if (gameObject().IsPendingDestroy()) return;
    if (_effects) (_effects.Get()->*show)();
    OnPopped.Invoke();
    gameObject().engine().Destroy(gameObject());
}

void Bubble::PrepareForShoot() {
    _launchHeight = transform().position().y;
    gameObject().AddComponent<BubbleSameColorDestroyer>();
}

void Bubble::EnableCollisions(bool val) {
    if (_collider) _collider->SetEnabled(val);
}

void Bubble::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A shot that burst stays in the world until the frame ends: a later touch in the same frame
    // (another physics step, a corner) must not report its death again.
    if (IsAttached() || gameObject().IsPendingDestroy()) return;
    // A touch of something hittable is the destroyer's business.
    if (collision.gameObject && collision.gameObject->GetComponent<IGetHitByBubbles>()) return;
    ++_hitCount;
    // Where the world puts the shot for its handlers is where it touched.
    const float radius = _collider ? _collider->radius() : 0.0f;
    const bool usedUp = _launchHeight
                            ? ShotCourse::EndsAtTouch(_hitCount, glm::vec2(transform().position()), collision.normal,
                                                      collision.relativeVelocity, radius, *_launchHeight)
                            : _hitCount >= ShotCourse::TouchesToBurst;
    if (usedUp) {
        Pop();
        RaiseDied();
    }
    OnCollided.Invoke();
}

void Bubble::WasHitByOtherBubble(Bubble& otherBubble) {
    if (!IsAttached()) return;
    BubbleFormation& formation = *_formationAttachedTo;
    AttachOtherBubble(otherBubble);
    formation.AttachBubble(otherBubble);
    // Its first step runs now and may pop both bubbles; they stay alive until the frame's end.
    formation.CheckForChainReaction(otherBubble);
    // The bubble already sits in its slot, so this finds the same slot and restarts the slide-in
    // from there.
    AttachOtherBubble(otherBubble);
}

void Bubble::AttachOtherBubble(Bubble& otherBubble) {
    const glm::vec3 touchedAt = otherBubble.transform().position();
    BubbleHelper::AttachBubbleToAnother(&otherBubble.transform(), &transform());
    if (IBubbleEffects* effects = otherBubble.Effects()) effects->AttachToFormation(touchedAt);
}

#pragma once
#include <memory>
#include <optional>

#include "bubbles/IBubbleEffects.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/IProjectile.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/OwnedEvent.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Color.h"
#include "platform/render/MeshRenderer.h"

class BubbleData;
class BubbleFormation;

/// The unit of play: a glass bubble of one colour. It waits in the magazine (collider off), flies
/// (a body of its own), or hangs in a formation (a child of the formation's object, on the
/// attached-bubbles layer, without a body of its own).
class Bubble : public engine::Behaviour<Bubble>, public IGetHitByBubbles, public IProjectile {
public:
    /// A flying bubble touched something it cannot stick to (every such contact, the last included).
    static inline engine::OwnedEvent<Bubble> OnCollided;
    /// Raised by every pop, just before the bubble's object is destroyed.
    static inline engine::OwnedEvent<Bubble> OnPopped;

    Bubble();
    Bubble(const Bubble& other);
    ~Bubble() override;

    /// The formation the bubble hangs in; null while in the magazine or flying.
    engine::Ref<BubbleFormation>& FormationAttachedTo() override { return _formationAttachedTo; }
    const engine::Ref<BubbleFormation>& FormationAttachedTo() const override { return _formationAttachedTo; }

    /// The colour asset; same asset, same colour.
    const std::shared_ptr<const BubbleData>& Data() const { return _data; }
    engine::MeshRenderer* RendererCached() const { return _renderer.Get(); }
    IBubbleEffects* Effects() const { return _effects.Get(); }

    /// The designer's colour identifier: readable on a template, and on a live bubble only in the
    /// frame it was made (its picker removes itself at the end of that frame). Clear without one.
    engine::Color StartingColorID() const;
    /// A bubble draws the aim line in its splash colour.
    engine::Color ColorForShooterLine() const override;

    /// Takes the colour asset and shows it; caches the renderer, collider and effects.
    void Initialize(std::shared_ptr<const BubbleData> data);
    /// Arms the bubble for flight from where it stands: its first touch of something hittable will
    /// make it stick, and it bursts when ShotCourse says its flight is used up.
    void PrepareForShoot() override;
    void EnableCollisions(bool val) override;
    /// A flying bubble touched this one: it snaps onto this bubble's lattice and joins the
    /// formation, and its chain reaction starts. Nothing happens unless this bubble is attached.
    void WasHitByOtherBubble(Bubble& otherBubble) override;

    /// Pops the bubble: its effects show it, OnPopped, and the object is destroyed at the end of
    /// the frame. A bubble already popped this frame is not popped again.
    void Pop();
    /// Pops the bubble exactly as Pop does (OnPopped now, gone at the end of the frame), but its
    /// effects show it falling away instead of bursting in place: for a bubble cut off from its
    /// source.
    void Drop();

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    bool IsAttached() const { return static_cast<bool>(_formationAttachedTo); }
    void AttachOtherBubble(Bubble& otherBubble);
    void PopShowing(void (IBubbleEffects::*show)());

    engine::Ref<BubbleFormation> _formationAttachedTo;
    std::shared_ptr<const BubbleData> _data;
    engine::Ref<IBubbleEffects> _effects;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::CircleCollider2D> _collider;
    int32_t _hitCount = 0;
    std::optional<float> _launchHeight;  // world y it was fired from; none until armed
};

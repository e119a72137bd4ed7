#pragma once
#include <memory>

#include "bubbles/BubbleFormation.h"
#include "data/BubbleData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Color.h"
#include "platform/render/MeshRenderer.h"

/// The unit of play: a glass bubble of one colour. It waits in the magazine, flies, or hangs in a
/// formation (a child of the formation's object, on the attached-bubbles layer, without a body of
/// its own).
class Bubble : public engine::Behaviour<Bubble> {
public:
    /// The formation the bubble hangs in; null while in the magazine or flying.
    engine::Ref<BubbleFormation> FormationAttachedTo;

    /// The colour asset; same asset, same colour.
    const std::shared_ptr<const BubbleData>& Data() const { return _data; }
    engine::MeshRenderer* RendererCached() const { return _renderer.Get(); }

    /// The designer's colour identifier: readable on a template, and on a live bubble only in the
    /// frame it was made (its picker removes itself at the end of that frame). Clear without one.
    engine::Color StartingColorID() const;

    /// Takes the colour asset and shows it; caches the renderer and collider.
    void Initialize(std::shared_ptr<const BubbleData> data);

private:
    std::shared_ptr<const BubbleData> _data;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::CircleCollider2D> _collider;
};

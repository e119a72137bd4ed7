#pragma once
#include <utility>
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationStar.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// The source a formation hangs on: the target of the game. Its source bubbles are at or below
/// it, and its star below it.
class BubbleFormationSource : public engine::Behaviour<BubbleFormationSource> {
public:
    BubbleFormationSource() = default;
    BubbleFormationSource(engine::Ref<BubbleFormationStar> star, engine::Ref<engine::SceneObject> destroyParticles)
        : star(std::move(star)), destroyParticlesPrefab(std::move(destroyParticles)) {}

    BubbleFormation* ParentFormation() const { return _parentFormation.Get(); }
    BubbleFormationStar* Star() const { return star.Get(); }
    engine::SceneObject* DestroyParticlesPrefab() const { return destroyParticlesPrefab.Get(); }

    /// Bursts where the source stands, sets the star free to burst on its own, pops the whole
    /// formation and goes with it at the end of the frame.
    void DestroyParentFormation();

    void Awake() override { TryGetParentFormation(); }

private:
    void TryGetParentFormation();

    engine::Ref<BubbleFormationStar> star;
    engine::Ref<engine::SceneObject> destroyParticlesPrefab;
    engine::Ref<BubbleFormation> _parentFormation;
};

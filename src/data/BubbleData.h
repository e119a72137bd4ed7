#pragma once
#include "data/BubbleSymbol.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

/// One bubble colour. Bubbles hold it by shared pointer and two bubbles have the same colour exactly
/// when they hold the same asset; its tint is only what the player sees.
class BubbleData {
public:
    BubbleData() = default;
    BubbleData(engine::Material material, engine::Color splatterColor, engine::Ref<engine::SceneObject> particles,
               BubbleSymbol symbol = BubbleSymbol::Dot)
        : material(std::move(material)),
          splatterColor(splatterColor),
          explodeParticlesPrefab(std::move(particles)),
          symbol(symbol) {}

    const engine::Material& Material() const { return material; }
    engine::Color SplatterColor() const { return splatterColor; }
    /// The burst of particles spawned where a bubble of this colour pops (a template), or none.
    engine::SceneObject* ExplodeParticlesPrefab() const { return explodeParticlesPrefab.Get(); }
    /// The shape shown on the bubble when symbols are switched on.
    BubbleSymbol Symbol() const { return symbol; }

private:
    engine::Material material;
    engine::Color splatterColor = engine::Color::Black();
    engine::Ref<engine::SceneObject> explodeParticlesPrefab;
    BubbleSymbol symbol = BubbleSymbol::Dot;
};

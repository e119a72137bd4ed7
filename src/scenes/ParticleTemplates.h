#pragma once
#include "data/BubbleColorAsset.h"
#include "platform/core/Engine.h"
#include "platform/render/Color.h"

namespace scenes {

/// The pop of a bubble of one colour ("BubblePop"): a quick ring, droplets as the colour's
/// `particles` describe them and drops of its splatter colour thrown outwards and falling, and a
/// few bright sparkles; over in under a second. A copy plays once on its first frame and then
/// destroys itself.
engine::SceneObject& BuildBubblePopTemplate(engine::Engine& engine, const BubbleColorAsset& colour);

/// The burst of a destroyed formation source ("SourceBurst"): a warm flash and ring, golden
/// sparkles and embers and shards of its glass; about a second and a half. A copy plays once on its
/// first frame and then destroys itself.
engine::SceneObject& BuildSourceBurstTemplate(engine::Engine& engine);

}  // namespace scenes

namespace scenes {

/// A bomb's blast ("BombBlast"), sized for a blast radius of 1.5: a white-hot flash, a shock ring
/// out to the radius, fire and smoke, and sparks; about a second. A copy plays once on its first
/// frame and then destroys itself.
engine::SceneObject& BuildBombBlastTemplate(engine::Engine& engine);

}  // namespace scenes

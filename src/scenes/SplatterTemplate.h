#pragma once
#include "platform/core/Engine.h"

namespace scenes {

/// The sorting layer of paint decals. Their sorting orders run from 0 to 9999 (from the time they
/// were made), so they need a layer of their own under the bubbles, stars, bursts and shooter of
/// layer 0; anything meant to show behind the decals (a backdrop) belongs on a lower layer.
inline constexpr int DecalSortingLayer = -1;

/// The decal a popped bubble leaves ("Splatter"): a `BubbleSplatter` choosing among a few splash
/// shapes, drawn at alpha 0.8 on `DecalSortingLayer`. A copy fades out over its last seconds and
/// removes itself 10 s after its first frame.
engine::SceneObject& BuildSplatterTemplate(engine::Engine& engine);

}  // namespace scenes

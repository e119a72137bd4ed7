#pragma once
#include "platform/core/Engine.h"
#include "platform/render/Color.h"

namespace scenes {

/// Sorting layers of the level's world drawing: the backdrop under the paint decals (see
/// SplatterTemplate.h), and those under everything that plays (layer 0).
namespace SortingLayer {
inline constexpr int Backdrop = -2;
}  // namespace SortingLayer

/// Sorting orders of the level's world drawing, back to front.
namespace SortingOrder {
inline constexpr int Background = -100;
inline constexpr int Walls = -10;
// The shooter's glow, under the projectiles waiting in it.
inline constexpr int ShooterBase = -5;
inline constexpr int Liquid = 10;
inline constexpr int Glass = 11;
// A colour's symbol, over its bubble's glass.
inline constexpr int Symbol = 12;
inline constexpr int SourceGlass = 13;
inline constexpr int Star = 14;
// Bursts draw over every bubble and star; a destroyed source's burst over any pop beside it.
inline constexpr int PopBurst = 15;
inline constexpr int SourceBurst = 16;
inline constexpr int Shooter = 20;
}  // namespace SortingOrder

/// Makes `bubble` a standard bubble: `Bubble`, its `BubbleEffects` with an animator playing
/// "Attach" and "Disconnect" on the container, a circle collider of radius 0.5 and, in the
/// container, the glass over the liquid (with its `BubbleLiquid`), both untinted until the
/// bubble gets its colour, and over them the colour's symbol (its `BubbleSymbolView`), shown while
/// symbols are switched on.
void MakeBubble(engine::Engine& engine, engine::SceneObject& bubble);

/// A source bubble's glass, of world radius `radius`, under `parent`.
void AddSourceGlass(engine::Engine& engine, engine::SceneObject& sourceBubble, float radius);

}  // namespace scenes

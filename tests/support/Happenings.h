#pragma once

namespace engine {
class Engine;
}

namespace testing_support {

// The moments of play a listener reacts to, made to happen by the classes that own their events
// (a test cannot raise another class's event). Each uses a template object of its own, which
// never wakes: nothing is spawned, started or left in the scene.

/// A bubble pops: Bubble::OnPopped.
void PopABubble(engine::Engine& engine);
/// A flying bubble touches something it cannot stick to: Bubble::OnCollided.
void BubbleTouchesAWall(engine::Engine& engine);
/// A flying bubble makes its fifth such touch: it pops, IProjectile::OnDied, then Bubble::OnCollided.
void ProjectileUsedUp(engine::Engine& engine);
/// A shot sticks to a formation where no bubble of its colour hangs: BubbleFormation::OnBubbleStuck.
/// The formation and the shot are destroyed again at the end of the frame.
void ShotSticksAlone(engine::Engine& engine);
/// A flying bomb touches something it cannot stick to: BubbleBomb::OnCollided.
void BombTouchesAWall(engine::Engine& engine);
/// A bomb bursts on a bubble, with nothing in its reach: BubbleBomb::OnBlastStarted, then
/// BubbleBomb::OnExploded.
void BombExplodes(engine::Engine& engine);
/// An offer of extra shots at no price is taken: BuyExtraBubbles::OnBuySucceeded (and the game's
/// speed set to normal, as every purchase does).
void BuyExtraShots(engine::Engine& engine);

}  // namespace testing_support

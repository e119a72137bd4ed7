#pragma once

namespace scenes {

/// Which of the game's physics layers meet: a flying projectile (default layer) meets everything;
/// what hangs in formations (attached bubbles, sources) and the walls never touch one another, so
/// a formation swinging on its hinge is never pushed by a wall or a neighbour.
void ConfigureCollisionMatrix();

}  // namespace scenes

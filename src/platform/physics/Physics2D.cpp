/*
 * Static front to the 2D physics world of the current engine: each call forwards its arguments
 * there, and nothing is stored here.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looked up on every call, so a change of current engine takes effect at once and no reference is
// kept to an engine that has gone.
PhysicsWorld& World() { return Engine::Current().Service<PhysicsWorld>(); }
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask) {
    return World().OverlapCircleAll(point, radius, layerMask);
}

Collider2D* Physics2D::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask) {
    return World().OverlapCircle(point, radius, layerMask);
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, uint32_t layerMask) {
    auto all = World().OverlapPointAll(point, layerMask);
    // Builds the full list and takes its first entry, the earliest to have entered the world; no
    // overlap gives null.
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D Physics2D::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                   uint32_t layerMask) {
    return World().CircleCast(origin, radius, direction, distance, layerMask);
}

glm::vec2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::SetGravity(glm::vec2 gravity) { World().SetGravity(gravity); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
void Physics2D::SyncTransforms() { World().Sync(); }

}  // namespace engine

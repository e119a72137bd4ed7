#include "shooter/BubbleShooterProjectionLine.h"

#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/IProjectile.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShotFlight.h"

namespace {

engine::Component* ComponentOf(IProjectile* projectile) { return dynamic_cast<engine::Component*>(projectile); }

engine::Color HalfwayToWhite(const engine::Color& c) {
    return {(c.r + 1.0f) / 2.0f, (c.g + 1.0f) / 2.0f, (c.b + 1.0f) / 2.0f, (c.a + 1.0f) / 2.0f};
}

}  // namespace

BubbleShooterProjectionLine::Projection BubbleShooterProjectionLine::GetProjection(
    glm::vec2 origin, glm::vec2 direction, IProjectile* projectile, uint32_t maxBounces, uint32_t mask) {
    Projection projection;
    engine::Component* component = ComponentOf(projectile);
    if (!component || component->IsPendingDestroy() || component->gameObject().IsPendingDestroy()) return projection;
    // The collider's own radius: the casts trace the centre of the shot exactly as physics moves it.
    const auto* collider = component->gameObject().GetComponent<engine::CircleCollider2D>();
    if (!collider) return projection;
    const float radius = collider->radius();

    projection.points.reserve(maxBounces + 1);
    projection.points.push_back(origin);
    glm::vec2 from = origin;
    glm::vec2 along = direction;
    for (uint32_t cast = 0; cast < maxBounces; ++cast) {
        const engine::RaycastHit2D hit =
            engine::Physics2D::CircleCast(from, radius, along, std::numeric_limits<float>::infinity(), mask);
        if (!hit) break;
        projection.points.push_back(hit.centroid);
        if (auto* target = hit.collider->gameObject().GetComponent<IGetHitByBubbles>()) {
            projection.target = target;
            break;
        }
        along -= 2.0f * glm::dot(along, hit.normal) * hit.normal;
        from = hit.centroid + hit.normal * ShotFlight::ReboundClearance;
    }
    return projection;
}

void BubbleShooterProjectionLine::Awake() {
    _transform = &transform();
    _shooter = GetComponent<BubbleShooter>();
    if (!_shooter)
        engine::Log::Error("BubbleShooterProjectionLine on '" + gameObject().name +
                           "': no BubbleShooter on the same object, so the aim line never shows");
    if (!linePrefab) {
        engine::Log::Error("BubbleShooterProjectionLine on '" + gameObject().name +
                           "': no line template set, so the aim line never shows");
        return;
    }
    engine::SceneObject& spawned =
        engine::Instantiate(linePrefab->gameObject(), _transform->position(), _transform->rotation(), _transform);
    _line = spawned.GetComponent<engine::LineRenderer>();
    HideLine();
}

void BubbleShooterProjectionLine::LateUpdate() {
    const BubbleMagazine* magazine = _shooter ? _shooter->Magazine() : nullptr;
    if (magazine && magazine->Count() != 0 && _shooter->State() == BubbleShooter::ShooterState::Aiming)
        DrawLine();
    else
        HideLine();
}

void BubbleShooterProjectionLine::HideLine() {
    if (_line) _line->SetPositionCount(0);
}

void BubbleShooterProjectionLine::DrawLine() {
    if (!_line) return;
    IProjectile* projectile = _shooter->Magazine()->TopBubble();
    if (!projectile) {  // an empty magazine has nothing to aim
        HideLine();
        return;
    }
    // Still gliding into its slot, maybe: the line starts where the projectile is drawn now.
    const engine::Component* component = ComponentOf(projectile);
    const glm::vec2 origin = component ? glm::vec2(component->transform().position()) : glm::vec2(0.0f);
    Projection projection = GetProjection(origin, _shooter->AimDirection(), projectile, maxBounces, layerMask);
    _projection = std::move(projection.points);

    _line->SetPositionCount(static_cast<int>(_projection.size()));
    for (size_t i = 0; i < _projection.size(); ++i)
        _line->SetPosition(static_cast<int>(i), glm::vec3(_projection[i], 0.0f));
    if (_line->positionCount() == 0) return;
    _line->startColor = projectile->ColorForShooterLine();
    _line->endColor = HalfwayToWhite(projectile->ColorForShooterLine());
}

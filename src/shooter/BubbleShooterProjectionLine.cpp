/*
 * Predicts a shot's path with successive circle casts and draws it each frame while the shooter is
 * aiming. GetProjection is a static query that collects the points and how the path ends; DrawLine
 * carries its result over to the spawned line, ghost and burst mark, and HideLine clears all
 * three. Awake spawns those objects, and without a line template nothing is drawn.
 */
#include "shooter/BubbleShooterProjectionLine.h"

#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/IProjectile.h"
#include "bubbles/ShotCourse.h"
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

// Casts across from the interface to the component base. A null projectile, or one that is not a
// component, gives null, so callers must test the result.
engine::Component* ComponentOf(IProjectile* projectile) { return dynamic_cast<engine::Component*>(projectile); }

// Alpha moves halfway to opaque along with the colour: a channel of 0.2 becomes 0.6, and an alpha
// of 0.5 becomes 0.75.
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

    projection.radius = radius;
    auto* shot = dynamic_cast<Bubble*>(projectile);

    projection.points.reserve(maxBounces + 1);
    projection.points.push_back(origin);
    glm::vec2 along = direction;
    engine::RaycastHit2D hit =
        engine::Physics2D::CircleCast(origin, radius, along, std::numeric_limits<float>::infinity(), mask);
    int32_t touches = 0;
    // With maxBounces 3 and walls all the way, the points are the origin and three contacts; the
    // fourth cast only feeds the LeadsNowhere test. A target or a burst can end the path sooner,
    // and so does a cast that hits nothing.
    for (uint32_t cast = 0; cast < maxBounces && hit; ++cast) {
        projection.points.push_back(hit.centroid);
        if (auto* target = hit.collider->gameObject().GetComponent<IGetHitByBubbles>()) {
            projection.target = target;
            // A bubble sticks to an attached bubble; on a source it pops, and a bomb always bursts.
            if (shot && dynamic_cast<Bubble*>(target) && target->FormationAttachedTo()) {
                const auto& anchor = dynamic_cast<const engine::Component&>(*target).transform();
                projection.landing =
                    BubbleHelper::LandingSlot(anchor, radius, hit.centroid, &shot->transform()).value_or(hit.centroid);
            }
            // A target ends the path even when the shot will not stick to it. Then landing stays
            // empty and bursts stays false, so neither mark is shown.
            break;
        }
        ++touches;
        // Mirrors the direction about the wall's unit normal and keeps its length: (0.6, 0.8) on a
        // wall with normal (-1, 0) has dot product -0.6 and becomes (-0.6, 0.8).
        along -= 2.0f * glm::dot(along, hit.normal) * hit.normal;
        if (touches >= ShotCourse::TouchesToBurst) {
            projection.bursts = true;
            break;
        }
        // Starting from the contact itself, the circle would still touch the wall it is leaving,
        // and the next cast could report that wall again.
        const glm::vec2 from = hit.centroid + hit.normal * ShotFlight::ReboundClearance;
        hit = engine::Physics2D::CircleCast(from, radius, along, std::numeric_limits<float>::infinity(), mask);
        // This runs before the new hit is added, so a path that leads nowhere ends at the last
        // wall contact and the burst mark falls there. The height passed is that of the shot's
        // start, not of this rebound.
        if (ShotCourse::LeadsNowhere(hit, origin.y, radius)) {
            projection.bursts = true;
            break;
        }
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
    auto spawn = [&](const engine::Ref<engine::MeshRenderer>& prefab) -> engine::MeshRenderer* {
        if (!prefab) return nullptr;
        return engine::Instantiate(prefab->gameObject(), _transform->position(), glm::quat(1, 0, 0, 0), _transform)
            .GetComponent<engine::MeshRenderer>();
    };
    _ghost = spawn(ghostPrefab);
    _burst = spawn(burstPrefab);
    // Kept from the template because DrawLine overwrites the ghost's whole colour with the
    // projectile's.
    if (ghostPrefab) _ghostAlpha = ghostPrefab->material.color.a;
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
    Place(_ghost.Get(), std::nullopt);
    Place(_burst.Get(), std::nullopt);
}

void BubbleShooterProjectionLine::Place(engine::MeshRenderer* mark, std::optional<glm::vec2> at) {
    if (!mark) return;
    // Moved before it is enabled, so a mark that reappears does not show at its old place.
    if (at) mark->transform().SetPosition(glm::vec3(*at, 0.0f));
    if (mark->enabled() != at.has_value()) mark->SetEnabled(at.has_value());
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
    // The points are moved out here, so the burst mark and the line below read them from
    // _projection; landing, bursts and radius remain valid in projection.
    _projection = std::move(projection.points);
    if (_ghost && projection.landing) {
        // The size is a diameter: a collider radius of 0.4 gives a disc 0.8 wide.
        _ghost->mesh.size = glm::vec2(2.0f * projection.radius);
        engine::Color tint = projectile->ColorForShooterLine();
        tint.a = _ghostAlpha;
        _ghost->material.color = tint;
    }
    Place(_ghost.Get(), projection.landing);
    Place(_burst.Get(), projection.bursts && !_projection.empty() ? std::optional(_projection.back()) : std::nullopt);

    _line->SetPositionCount(static_cast<int>(_projection.size()));
    for (size_t i = 0; i < _projection.size(); ++i)
        _line->SetPosition(static_cast<int>(i), glm::vec3(_projection[i], 0.0f));
    // An empty projection, as from a projectile without a circle collider, has already cleared the
    // line and has no ends to colour.
    if (_line->positionCount() == 0) return;
    _line->startColor = projectile->ColorForShooterLine();
    _line->endColor = HalfwayToWhite(projectile->ColorForShooterLine());
}

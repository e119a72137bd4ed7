#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "shooter/BubbleShooter.h"

class IGetHitByBubbles;
class IProjectile;

/// The aim line: while the player aims, shows the path of the loaded projectile's centre, straight
/// along the aim, mirrored off every wall it meets, up to the first thing a bubble sticks to, the
/// touch where the shot will be used up (ShotCourse), or until its casts run out. Drawn from the
/// projectile's line colour to halfway to white. At its end a faint ghost of the bubble stands in
/// the lattice slot the shot will take, or a burst mark where it will burst. Sits on the shooter,
/// next to its `BubbleShooter`. Each rebound's cast starts `ShotFlight::ReboundClearance` off the
/// wall, where a rebounding shot is put, so the shot flies the line drawn.
class BubbleShooterProjectionLine : public engine::Behaviour<BubbleShooterProjectionLine> {
public:
    /// The predicted path of a projectile's centre, in world coordinates, and what it ends on.
    struct Projection {
        std::vector<glm::vec2> points;
        IGetHitByBubbles* target = nullptr;
        /// A bubble that will stick to `target`: the lattice slot it will take (the snap's own
        /// rule, BubbleHelper::LandingSlot), or where it touches when every slot there is taken.
        std::optional<glm::vec2> landing;
        /// The shot is used up at the last point without sticking.
        bool bursts = false;
        /// The projectile's collider radius.
        float radius = 0.0f;
    };

    /// What the template sets.
    struct Settings {
        /// Casts at most: the line has at most this many points plus one.
        uint32_t maxBounces = 3;
        /// The look of the line; a template whose points are world coordinates.
        engine::Ref<engine::LineRenderer> linePrefab;
        /// The layers the casts can hit.
        uint32_t layerMask = engine::Physics2D::DefaultRaycastLayers;
        /// The landing ghost: a disc of diameter 1 laid over the slot, scaled to the projectile and
        /// tinted with its line colour at the template's alpha. Optional.
        engine::Ref<engine::MeshRenderer> ghostPrefab;
        /// The burst mark, drawn at its template's size and colour where the shot will burst. Optional.
        engine::Ref<engine::MeshRenderer> burstPrefab;
    };

    BubbleShooterProjectionLine() = default;
    explicit BubbleShooterProjectionLine(const Settings& settings)
        : maxBounces(settings.maxBounces),
          linePrefab(settings.linePrefab),
          layerMask(settings.layerMask),
          ghostPrefab(settings.ghostPrefab),
          burstPrefab(settings.burstPrefab) {}

    /// Where `projectile`, leaving `origin` along the unit `direction`, goes: circle casts of its
    /// own collider's radius against `mask`, at most `maxBounces` of them (and one more after the
    /// last rebound, to see whether it leads nowhere), with the wall touches counted from none. A
    /// pure query of the physics world. Empty for no projectile, one being destroyed, or one
    /// without a circle collider on its own object.
    static Projection GetProjection(glm::vec2 origin, glm::vec2 direction, IProjectile* projectile, uint32_t maxBounces,
                                    uint32_t mask);

    uint32_t MaxBounces() const { return maxBounces; }
    uint32_t LayerMask() const { return layerMask; }
    /// The spawned line; null before the component wakes or without a line template.
    engine::LineRenderer* Line() const { return _line.Get(); }
    /// The points of the last projection drawn.
    const std::vector<glm::vec2>& LastProjection() const { return _projection; }
    /// The spawned ghost and burst mark; null before the component wakes or without their templates.
    engine::MeshRenderer* Ghost() const { return _ghost.Get(); }
    engine::MeshRenderer* BurstMark() const { return _burst.Get(); }

    void Awake() override;
    /// After every Update, so the line follows this frame's aim, the projectile's glide into its
    /// slot and a shot fired this frame.
    void LateUpdate() override;

private:
    void DrawLine();
    void HideLine();
    /// Shows `mark` at `at` (world, z 0) or hides it.
    static void Place(engine::MeshRenderer* mark, std::optional<glm::vec2> at);

    uint32_t maxBounces = 3;
    engine::Ref<engine::LineRenderer> linePrefab;
    uint32_t layerMask = engine::Physics2D::DefaultRaycastLayers;
    engine::Transform* _transform = nullptr;  // our own: lives exactly as long as this component
    engine::Ref<BubbleShooter> _shooter;
    engine::Ref<engine::MeshRenderer> ghostPrefab;
    engine::Ref<engine::MeshRenderer> burstPrefab;
    engine::Ref<engine::LineRenderer> _line;
    engine::Ref<engine::MeshRenderer> _ghost;
    engine::Ref<engine::MeshRenderer> _burst;
    float _ghostAlpha = 1.0f;  // the ghost template's
    std::vector<glm::vec2> _projection;
};

#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include <glm/glm.hpp>

#include "bubbles/IProjectile.h"
#include "data/BubbleData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/events/Connections.h"
#include "platform/events/OwnedEvent.h"

class Bubble;
class BubbleBomb;
class IShooterHub;
namespace engine {
class Rigidbody2D;
}

/// The shooter's supply: the shots left in the level (the loaded ones included) and the short row
/// of loaded projectiles beside the shooter, the front one fired next. It sits on a child of the
/// shooter and parents the projectiles it loads until they are fired.
class BubbleMagazine : public engine::Behaviour<BubbleMagazine> {
public:
    /// How fast a loaded projectile glides to its slot: each frame it covers this many times the
    /// frame's game time of the way left (at most all of it).
    static constexpr float GlidePerSecond = 3.0f;

    /// Every write of the shot count, with the new value, changed or not.
    static inline engine::OwnedEvent<BubbleMagazine, uint32_t> OnCountChanged;

    uint32_t Count() const { return _count; }
    /// The projectile fired next, or null with nothing loaded.
    IProjectile* TopBubble() const;
    /// The loaded projectiles, front first.
    const std::deque<engine::Ref<IProjectile>>& Loaded() const { return _queue; }

    /// Takes the level's hub and sets the count from the level; loads nothing yet.
    void Initialize(IShooterHub& hub);
    /// Fills the free slots (as many as the tuning's queue size allows and shots are left).
    void Reload();
    /// Fires the front projectile along the unit `direction` at `force` units per second; null
    /// when no shot is left or nothing is loaded.
    engine::Transform* Shoot(glm::vec2 direction, float force);
    /// Reverses the row: with two loaded, the next becomes the front.
    void SwitchProjectile();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetCount(uint32_t value);
    glm::vec3 SpawnPosition() const;
    uint32_t QueueSize() const;
    void HandleBuyExtra();
    void DisplayTheQueue();
    void EnqueueBubble();
    std::shared_ptr<const BubbleData> GetNextData();
    BubbleBomb* SpawnBomb();
    Bubble* SpawnBubble(std::shared_ptr<const BubbleData> data);
    engine::Rigidbody2D& PrepForFlight(IProjectile& projectile);

    uint32_t _count = 0;
    std::deque<engine::Ref<IProjectile>> _queue;
    engine::Ref<IShooterHub> _hub;
    int32_t _forcedSoFar = 0;
    engine::Connections _connections;
};

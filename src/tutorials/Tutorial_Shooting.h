#pragma once
#include <cstdint>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/events/Connections.h"

/// The level-1 hint: a hand hovering over the bubble or source nearest the shooter whenever the
/// player is idle, until two shots have finished their chain reactions. The hand is a separate
/// object of the level scene; the tutorial itself survives the load into level 2 and removes
/// itself there.
class Tutorial_Shooting : public engine::Behaviour<Tutorial_Shooting> {
public:
    /// Before this much game time of a level has passed the hand stays hidden.
    static constexpr float ShowDelaySeconds = 1.5f;
    /// The hand closes this fraction of its way to the target per second of game time.
    static constexpr float GlideRate = 5.0f;

    Tutorial_Shooting() = default;
    explicit Tutorial_Shooting(engine::Ref<engine::SceneObject> handPrefab) : handPrefab(std::move(handPrefab)) {}

    /// The spawned hand, or null before the first level start (and once it went with its scene).
    engine::SceneObject* HandInstance() const { return _handInstance.Get(); }
    int32_t TimesShowedHand() const { return _timesShowedHand; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TriggerTutorial(int32_t level);
    void EnableHand() { _handForceDisabled = false; }
    void DisableHand() { _handForceDisabled = true; }
    void IncreaseTimesShown() { _timesShowedHand += 1; }
    /// The bubble or source of the phase being played nearest the shooter in the X-Y plane; on a
    /// tie the one listed first (bubbles before sources). Null without a phase or candidates.
    engine::Transform* GetClosestHittable() const;

    engine::Ref<engine::SceneObject> handPrefab;
    bool _alreadyTriggered = false;
    bool _handForceDisabled = false;
    engine::Ref<engine::SceneObject> _handInstance;
    int32_t _timesShowedHand = 0;
    engine::Connections _connections;
};

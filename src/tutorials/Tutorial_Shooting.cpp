/*
 * Shows a hand that glides toward the nearest thing to shoot at. Level start events spawn it, once
 * at most; shot and chain reaction events set a flag and a counter, and Update reads both each
 * frame to decide whether the hand is visible before moving it toward the pick of
 * GetClosestHittable. The subscriptions last from OnEnable to OnDisable, because their handlers
 * capture this component.
 */
#include "tutorials/Tutorial_Shooting.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/IProjectile.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "shooter/BubbleShooter.h"

void Tutorial_Shooting::OnEnable() {
    _connections += GameManager::OnLevelStarted.Subscribe([this](int32_t level) { TriggerTutorial(level); });
    // A shot hides the hand until a chain reaction finishes or a projectile dies, whichever comes
    // first. Only finished chain reactions add to the count, so a projectile's death brings the
    // hand back without using up a showing.
    _connections += BubbleShooter::OnProjectileShot.Subscribe([this] { DisableHand(); });
    _connections += BubbleFormation::OnChainReactionFinished.Subscribe([this] { EnableHand(); });
    _connections += BubbleFormation::OnChainReactionFinished.Subscribe([this] { IncreaseTimesShown(); });
    _connections += IProjectile::OnDied.Subscribe([this] { EnableHand(); });
}

void Tutorial_Shooting::OnDisable() { _connections.Clear(); }

void Tutorial_Shooting::TriggerTutorial(int32_t level) {
    if (level >= 2) {
        // Its level is over (or it was spawned for a later one): no hand, nothing left to do.
        gameObject().engine().Destroy(gameObject());
        return;
    }
    // A second start of level 1 heard by this object must not spawn a second hand.
    if (_alreadyTriggered) return;
    _alreadyTriggered = true;
    if (!handPrefab) return;
    const engine::Transform& pose = handPrefab->transform();
    // Not marked to survive: the hand goes with the level scene it was spawned in.
    _handInstance = gameObject().engine().Instantiate(*handPrefab, pose.position(), pose.rotation());
}

void Tutorial_Shooting::Update() {
    if (!_alreadyTriggered || !_handInstance) return;

    GameManager* manager = GameManager::Instance.Get();
    BubbleShooter* shooter = manager ? manager->Shooter() : nullptr;
    const bool held = engine::Input::anyKey() || engine::Input::GetMouseButton(0);
    // The count starts at 0 and rises by one with each finished chain reaction, so after the
    // second it is 2 and this condition stays false.
    bool show = !_handForceDisabled && _timesShowedHand <= 1 && !(shooter && shooter->SomethingIsBeingShot()) &&
                !held && engine::Time::timeSinceLevelLoad() > ShowDelaySeconds;
    // A phase with no bubbles left only has its source to hit: point at it whatever else holds.
    LevelPhase* phase = manager ? manager->CurrentPhase() : nullptr;
    if (phase && phase->RemainingBubbles().empty()) show = true;

    _handInstance->SetActive(show);
    if (!show) return;
    engine::Transform* target = GetClosestHittable();
    // Without a target the hand stays visible where it last stood.
    if (!target) return;
    engine::Transform& hand = _handInstance->transform();
    const glm::vec3 goal = target->position() + glm::vec3(0.0f, 0.0f, -1.0f);
    // At 0.02 seconds a frame t is 0.1, a tenth of the remaining gap; a frame longer than 0.2
    // seconds is clamped to 1 and lands on the goal instead of overshooting it.
    const float t = std::clamp(engine::Time::deltaTime() * GlideRate, 0.0f, 1.0f);
    hand.SetPosition(glm::mix(hand.position(), goal, t));
}

engine::Transform* Tutorial_Shooting::GetClosestHittable() const {
    GameManager* manager = GameManager::Instance.Get();
    LevelPhase* phase = manager ? manager->CurrentPhase() : nullptr;
    BubbleShooter* shooter = manager ? manager->Shooter() : nullptr;
    if (!phase || !shooter) return nullptr;

    std::vector<engine::Transform*> candidates;
    for (Bubble* bubble : phase->RemainingBubbles()) candidates.push_back(&bubble->transform());
    for (BubbleFormation* formation : phase->BubbleFormations())
        if (BubbleFormationSource* source = formation->Source()) candidates.push_back(&source->transform());

    const glm::vec2 from(shooter->transform().position());
    std::vector<std::pair<float, engine::Transform*>> byDistance;
    byDistance.reserve(candidates.size());
    for (engine::Transform* candidate : candidates)
        byDistance.emplace_back(glm::distance(glm::vec2(candidate->position()), from), candidate);
    // Stable, so a tie goes to the candidate listed first.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return byDistance.empty() ? nullptr : byDistance.front().second;
}

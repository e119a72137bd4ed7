/*
 * Holds the remaining shot count and the queue of loaded projectiles, from spawning them to
 * launching the front one. Reload fills the free slots with bombs, colours forced by the level or
 * random bubbles; Update glides each one towards its slot; Shoot takes the front one, gives it a
 * physics body and spends a shot. Initialize must come first, since the hub supplies the level,
 * configuration and prefabs. Neither Initialize nor Shoot refills the queue, so the caller has to
 * call Reload, though a purchase of extra shots does it by itself.
 */
#include "shooter/BubbleMagazine.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "data/ConfigData.h"
#include "data/PrefabsData.h"
#include "levels/LevelInfo.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "shooter/IExtraShotsOffer.h"
#include "shooter/IShooterHub.h"
#include "shooter/ShotFlight.h"

namespace {

// A cross-cast from the interface to the component side of the same object; it yields null for a
// null pointer or for a projectile that is not a component.
engine::Component* ComponentOf(IProjectile* projectile) { return dynamic_cast<engine::Component*>(projectile); }

}  // namespace

IProjectile* BubbleMagazine::TopBubble() const { return _queue.empty() ? nullptr : _queue.front().Get(); }

void BubbleMagazine::Initialize(IShooterHub& hub) {
    _hub = hub;
    SetCount(hub.Level().BubblesCount());
}

// Changes to the count go through here so that listeners of OnCountChanged hear of them, including
// the starting value set by Initialize.
void BubbleMagazine::SetCount(uint32_t value) {
    _count = value;
    OnCountChanged.Invoke(value);
}

uint32_t BubbleMagazine::QueueSize() const { return _hub->Config().BubbleQueueSize(); }

// Uses the queue size as the index of the next slot, so it must be read before the new projectile
// is queued: with one loaded, the next appears 3 units to the left.
glm::vec3 BubbleMagazine::SpawnPosition() const {
    return transform().position() + glm::vec3(-3.0f * static_cast<float>(_queue.size()), 0.0f, 0.0f);
}

void BubbleMagazine::OnEnable() {
    _connections += IExtraShotsOffer::OnBuySucceeded.Subscribe([this] { HandleBuyExtra(); });
}

// Dropping the connection keeps the callback, which captures `this`, from running on a disabled
// magazine.
void BubbleMagazine::OnDisable() { _connections.Clear(); }

void BubbleMagazine::Update() { DisplayTheQueue(); }

void BubbleMagazine::Reload() {
    if (_count == 0 || !_hub) return;
    const uint32_t loaded = static_cast<uint32_t>(_queue.size());
    const uint32_t size = QueueSize();
    // Both numbers are unsigned, so without the test a queue longer than the configured size would
    // wrap to a huge number of attempts.
    const uint32_t attempts = size > loaded ? size - loaded : 0;
    for (uint32_t i = 0; i < attempts; ++i) EnqueueBubble();
}

void BubbleMagazine::EnqueueBubble() {
    // Never more loaded than shots left: with fewer shots than slots the last ones are still
    // loaded (a level of one shot plays it), and with more it fills every slot.
    const uint32_t loaded = static_cast<uint32_t>(_queue.size());
    // With 2 slots and 1 shot left, loading stops at one projectile.
    if (loaded >= std::min(QueueSize(), _count)) return;

    const float r = engine::Random::value();
    // Bombs appear only in levels without a forced list, so they cannot upset a scripted sequence.
    // If the spawn fails, the slot stays empty until a later Reload.
    if (_hub->Level().ForcedShooterBubbles.empty() && r < _hub->Config().BombChance()) {
        if (BubbleBomb* bomb = SpawnBomb()) _queue.emplace_back(static_cast<IProjectile*>(bomb));
        return;
    }
    if (auto data = GetNextData())
        if (Bubble* bubble = SpawnBubble(std::move(data))) _queue.emplace_back(static_cast<IProjectile*>(bubble));
}

std::shared_ptr<const BubbleData> BubbleMagazine::GetNextData() {
    LevelInfo& level = _hub->Level();
    const auto& forced = level.ForcedShooterBubbles;
    if (!forced.empty()) {
        if (_forcedSoFar >= 0 && static_cast<size_t>(_forcedSoFar) < forced.size()) {
            const engine::Color colour = forced[static_cast<size_t>(_forcedSoFar)];
            const auto& starting = level.DistinctStartingColors;
            const auto found = std::find(starting.begin(), starting.end(), colour);
            // The colour's position among the starting colours picks the data at the same position
            // in FinalDistinctDatas: the third starting colour gives k = 2 and so entry 2.
            const long k = found == starting.end() ? -1 : static_cast<long>(found - starting.begin());
            // Advances before the lookup is known to succeed, so a colour that is not found is
            // used up and the next call moves on to the following entry.
            ++_forcedSoFar;
            if (k >= 0 && static_cast<size_t>(k) < level.FinalDistinctDatas.size())
                return level.FinalDistinctDatas[static_cast<size_t>(k)];
        }
        // The list is used up (extra shots were bought) or names a colour the level lacks.
        engine::Log::Info("FAILED getting forced data, getting random data...");
    }
    return _hub->GetRandomBubbleData();
}

Bubble* BubbleMagazine::SpawnBubble(std::shared_ptr<const BubbleData> data) {
    engine::SceneObject* prefab = _hub->Prefabs().BubblePrefab();
    if (!prefab) return nullptr;
    engine::SceneObject& spawned =
        engine::Engine::Current().Instantiate(*prefab, SpawnPosition(), transform().rotation(), &transform());
    auto* bubble = spawned.GetComponent<Bubble>();
    if (!bubble) return nullptr;
    bubble->Initialize(std::move(data));
    // A waiting projectile must not collide with anything; Shoot turns collisions back on.
    bubble->EnableCollisions(false);
    return bubble;
}

BubbleBomb* BubbleMagazine::SpawnBomb() {
    engine::SceneObject* prefab = _hub->Prefabs().BubbleBomb();
    if (!prefab) return nullptr;
    engine::SceneObject& spawned =
        engine::Engine::Current().Instantiate(*prefab, SpawnPosition(), glm::quat(1, 0, 0, 0), &transform());
    auto* bomb = spawned.GetComponent<BubbleBomb>();
    if (!bomb) return nullptr;
    bomb->EnableCollisions(false);
    return bomb;
}

void BubbleMagazine::DisplayTheQueue() {
    // The share of the remaining distance covered this frame. The clamp makes a long frame land
    // exactly on the slot instead of overshooting it.
    const float t = std::clamp(engine::Time::deltaTime() * GlidePerSecond, 0.0f, 1.0f);
    const glm::vec3 anchor = transform().position();
    float slot = 0.0f;
    for (const auto& loaded : _queue) {
        if (engine::Component* component = ComponentOf(loaded.Get())) {
            engine::Transform& moved = component->transform();
            const glm::vec3 target = anchor + glm::vec3(-3.0f * slot, 0.0f, 0.0f);
            moved.SetPosition(moved.position() + (target - moved.position()) * t);
        }
        // Counts even an entry that has no component, so the ones behind it keep their own slots.
        slot += 1.0f;
    }
}

engine::Transform* BubbleMagazine::Shoot(glm::vec2 direction, float force) {
    if (_count == 0 || _queue.empty()) return nullptr;
    IProjectile* projectile = _queue.front().Get();
    // The entry leaves the queue before it is checked, so one whose object is gone is discarded
    // without spending a shot, and the caller gets null.
    _queue.pop_front();
    engine::Component* component = ComponentOf(projectile);
    if (!component || component->gameObject().IsPendingDestroy()) return nullptr;
    projectile->EnableCollisions(true);
    projectile->PrepareForShoot();
    // The body has to exist before the impulse can be applied, and it is added only now, so
    // waiting projectiles are moved through their transforms alone.
    engine::Rigidbody2D& body = PrepForFlight(*projectile);
    body.AddForce(direction * force, engine::ForceMode2D::Impulse);
    SetCount(_count - 1);
    return &component->transform();
}

engine::Rigidbody2D& BubbleMagazine::PrepForFlight(IProjectile& projectile) {
    // Dereferences the cast unchecked; Shoot has already made sure that the projectile is a
    // component.
    auto& body = ComponentOf(&projectile)->gameObject().AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    body.SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    // A bullet flies the line the aim line draws only under the shot rule.
    ShotFlight::InstallIn(body.gameObject().engine().Service<engine::PhysicsWorld>());
    return body;
}

// Only the order changes here, and DisplayTheQueue then glides the projectiles to their new slots.
// With two loaded they swap; with three the middle one would stay.
void BubbleMagazine::SwitchProjectile() { std::reverse(_queue.begin(), _queue.end()); }

void BubbleMagazine::HandleBuyExtra() {
    // The count must rise first: Reload returns at once when it is zero, and EnqueueBubble loads
    // no more than the count allows.
    SetCount(_count + _hub->Config().BuyExtraBubblesAmount());
    Reload();
}

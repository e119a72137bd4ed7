/*
 * Sets up small boards inside a running level, fires bubbles at them and notes the events that
 * follow. The constructor starts the level and hooks the journal to the board's events. At, AtXY
 * and Record only make data; Place turns a record into a live, coloured formation, and Fire
 * launches one bubble. Place and Fire both reach through GameManager::Instance, so they need the
 * level that the constructor started.
 */
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bubbles/BubbleColorPicker.h"
#include "bubbles/IProjectile.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/BubbleEffects.h"
#include "scenes/FormationTemplate.h"
#include "shooter/ShotFlight.h"

namespace testing_support {

BoardFixture::BoardFixture(const std::string& assets, int32_t levelsFinished) : GameFixture(assets) {
    StartLevel(levelsFinished);
    // Subscribed only after StartLevel, so what is raised while the level starts stays out of the
    // journal. The events belong to the classes, not to one formation, so those of the level's own
    // formations are noted too.
    _connections += BubbleFormation::OnBubbleStuck.Subscribe(events.Noter("stuck"));
    _connections += BubbleFormation::OnBubbleCollected.Subscribe(events.Noter("collected"));
    _connections += BubbleFormation::OnChainReactionFinished.Subscribe(events.Noter("finished"));
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe(events.Noter("source destroyed"));
    _connections += Bubble::OnPopped.Subscribe(events.Noter("popped"));
    _connections += Bubble::OnCollided.Subscribe(events.Noter("collided"));
    _connections += IProjectile::OnDied.Subscribe(events.Noter("died"));
}

// Each row up shifts half a cell to the right: (0, 1) lands at (0.5, 0.866), exactly 1.0 from (0,
// 0), and (-1, 2) at (0, 1.732), straight above it.
FormationAsset::Bubble BoardFixture::At(int q, int r, int colour) {
    // Axial lattice coordinates: neighbours 1.0 apart, rows along x.
    const glm::vec2 position{static_cast<float>(q) + 0.5f * static_cast<float>(r),
                             static_cast<float>(r) * std::sqrt(3.0f) / 2.0f};
    return {position, colour};
}

FormationAsset::Bubble BoardFixture::AtXY(glm::vec2 position, int colour) { return {position, colour}; }

FormationAsset BoardFixture::Record(std::vector<FormationAsset::Bubble> bubbles, glm::vec2 source, float radius,
                                    FormationAsset::BodyType body) {
    FormationAsset record;
    record.name = "board";
    record.bubbles = std::move(bubbles);
    record.source.position = source;
    record.source.bubbles.push_back({{0.0f, 0.0f}, radius});
    record.body.type = body;
    return record;
}

BubbleFormation& BoardFixture::Place(const FormationAsset& record, glm::vec2 where, bool waitForEntry) {
    engine::SceneObject& holder = engine.CreateTemplate("Board");
    scenes::BuildFormation(engine, record, holder.transform(), {0.0f, 0.0f});
    engine::SceneObject& placed = engine.Instantiate(holder, glm::vec3(where, 0.0f), glm::quat(1, 0, 0, 0));
    auto* formation = placed.GetComponentInChildren<BubbleFormation>();
    formation->Initialize(*GameManager::Instance);
    // The designer's identifiers are still readable in this frame: identifier n gets colour n.
    for (Bubble* bubble : formation->RemainingBubbles())
        for (size_t i = 0; i < BubbleColorPicker::Colors.size(); ++i)
            if (bubble->StartingColorID() == BubbleColorPicker::Colors[i].second)
                bubble->Initialize(Colour(static_cast<int>(i)));
    Step();
    // Rounded up to whole frames with four to spare: a turn lasting 25.5 frames waits 26 + 4 = 30.
    if (waitForEntry) Step(static_cast<int>(std::ceil(BubbleFormation::EntryRotationSeconds / DT)) + 4);
    return *formation;
}

Bubble& BoardFixture::Fire(int colour, glm::vec2 from, glm::vec2 velocity) {
    engine::SceneObject& object = engine.Instantiate(*GameManager::Instance->Prefabs().BubblePrefab(),
                                                     glm::vec3(from, 0.0f), glm::quat(1, 0, 0, 0));
    auto& bubble = *object.GetComponent<Bubble>();
    bubble.Initialize(Colour(colour));
    bubble.EnableCollisions(true);
    bubble.PrepareForShoot();
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    // Flown under the shot rule, as the magazine flies its shots.
    ShotFlight::InstallIn(body.gameObject().engine().Service<engine::PhysicsWorld>());
    // An impulse changes velocity by impulse / mass, so multiplying by the mass makes the resting
    // body leave at exactly `velocity`, whatever it weighs.
    body.AddForce(velocity * body.mass(), engine::ForceMode2D::Impulse);
    return bubble;
}

const std::shared_ptr<const BubbleData>& BoardFixture::Colour(int index) const {
    // A negative index becomes a huge one in the cast, so at() rejects it just as it does one past
    // the end.
    return content.bubbleSet->Bubbles().at(static_cast<size_t>(index));
}

// Compares centres in x and y only. The first of equally near bubbles wins, and the result is null
// when none remain, so check it before use.
Bubble* BoardFixture::BubbleNear(BubbleFormation& formation, glm::vec2 world) const {
    Bubble* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Bubble* bubble : formation.RemainingBubbles()) {
        const float d = glm::length(glm::vec2(bubble->transform().position()) - world);
        if (d < best) {
            best = d;
            nearest = bubble;
        }
    }
    return nearest;
}

}  // namespace testing_support

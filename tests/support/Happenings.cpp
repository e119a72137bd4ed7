#include "support/Happenings.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "game/BuyExtraBubbles.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"

namespace testing_support {

namespace {

/// The touch of a wall: nothing a bubble could stick to.
const engine::Collision2D WALL_TOUCH{};

}  // namespace

void PopABubble(engine::Engine& engine) { engine.CreateTemplate("Popped bubble").AddComponent<Bubble>().Pop(); }

void BubbleTouchesAWall(engine::Engine& engine) {
    engine.CreateTemplate("Flying bubble").AddComponent<Bubble>().OnCollisionEnter2D(WALL_TOUCH);
}

void ProjectileUsedUp(engine::Engine& engine) {
    auto& bubble = engine.CreateTemplate("Rebounding bubble").AddComponent<Bubble>();
    for (int touch = 0; touch < 5; ++touch) bubble.OnCollisionEnter2D(WALL_TOUCH);
}

void ShotSticksAlone(engine::Engine& engine) {
    engine::SceneObject& holder = engine.CreateObject("Formation");
    auto& formation = holder.AddComponent<BubbleFormation>();
    engine::SceneObject& shot = engine.CreateObject("Shot", &holder.transform());
    // A group of one, the shot itself: under any formation's minimum.
    formation.CheckForChainReaction(shot.AddComponent<Bubble>());
    engine.Destroy(holder);
}

void BombTouchesAWall(engine::Engine& engine) {
    engine.CreateTemplate("Flying bomb").AddComponent<BubbleBomb>().OnCollisionEnter2D(WALL_TOUCH);
}

void BombExplodes(engine::Engine& engine) {
    // Its first touch of a bubble it could have stuck to: a bubble with no collider, so the blast
    // finds nothing to pop.
    engine::Collision2D touch;
    touch.gameObject = &engine.CreateTemplate("Touched bubble");
    touch.gameObject->AddComponent<Bubble>();
    engine.CreateTemplate("Bursting bomb").AddComponent<BubbleBomb>().OnCollisionEnter2D(touch);
}

void BuyExtraShots(engine::Engine& engine) {
    auto& offer = engine.CreateTemplate("Offer").AddComponent<BuyExtraBubbles>();
    offer.Initialize(0, 0);
    offer.BuyExtraPressed();
}

}  // namespace testing_support

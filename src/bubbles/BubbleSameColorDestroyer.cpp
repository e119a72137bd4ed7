/*
 * Passes the flying bubble to the first hittable thing it touches, then removes this component;
 * touching anything else changes nothing, so it stays ready for the next collision.
 */
#include "bubbles/BubbleSameColorDestroyer.h"

#include "bubbles/Bubble.h"
#include "bubbles/IGetHitByBubbles.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision2D.h"

void BubbleSameColorDestroyer::Awake() { _bubble = GetComponent<Bubble>(); }

void BubbleSameColorDestroyer::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject) return;
    auto* hittable = collision.gameObject->GetComponent<IGetHitByBubbles>();
    if (!hittable) return;
    if (_bubble) hittable->WasHitByOtherBubble(*_bubble);
    engine::Destroy(*this);
}

#include "bubbles/BubbleFormation.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/SourceBubble.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tween.h"

void BubbleFormation::Awake() { _rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

void BubbleFormation::Initialize(GameManager& manager) {
    _manager = manager;
    InitializeBubbles();
}

void BubbleFormation::InitializeBubbles() {
    for (Bubble* bubble : RemainingBubbles()) AttachBubble(*bubble);
    for (SourceBubble* source : SourceBubbles()) source->FormationAttachedTo = *this;
}

void BubbleFormation::AttachBubble(Bubble& bubble) {
    if (auto* body = bubble.GetComponent<engine::Rigidbody2D>()) engine::Engine::Current().Destroy(*body);
    bubble.transform().SetParent(&transform(), true);
    bubble.gameObject().SetLayer(PhysicsLayerAfterAttach);
    bubble.FormationAttachedTo = *this;
}

std::vector<Bubble*> BubbleFormation::RemainingBubbles() const { return GetComponentsInChildren<Bubble>(); }

BubbleFormationSource* BubbleFormation::Source() const { return GetComponentInChildren<BubbleFormationSource>(); }

std::vector<SourceBubble*> BubbleFormation::SourceBubbles() const { return GetComponentsInChildren<SourceBubble>(); }

void BubbleFormation::Start() {
    // Every formation of the level is made at level start, so they all turn in together.
    transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
    engine::Tween::RotateTo(transform(), {0.0f, 0.0f, 0.0f}, EntryRotationSeconds, true);
}

void BubbleFormation::KeepInPlace() {
    if (_rigidbody2D) _rigidbody2D->SetCenterOfMass({0.0f, 0.0f});
}

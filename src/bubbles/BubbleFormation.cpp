#include "bubbles/BubbleFormation.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleHelper.h"
#include "bubbles/IBubbleBoard.h"
#include "bubbles/SourceBubble.h"
#include "data/ConfigData.h"
#include "platform/core/Engine.h"
#include "platform/core/RestWatch.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tween.h"

void BubbleFormation::Awake() { _rigidbody2D = GetComponent<engine::Rigidbody2D>(); }

void BubbleFormation::Initialize(IBubbleBoard& board) {
    _board = board;
    InitializeBubbles();
}

void BubbleFormation::InitializeBubbles() {
    for (Bubble* bubble : RemainingBubbles()) AttachBubble(*bubble);
    for (SourceBubble* source : SourceBubbles()) source->FormationAttachedTo() = *this;
}

void BubbleFormation::AttachBubble(Bubble& bubble) {
    if (auto* body = bubble.GetComponent<engine::Rigidbody2D>()) engine::Destroy(*body);
    bubble.transform().SetParent(&transform(), true);
    bubble.gameObject().SetLayer(PhysicsLayerAfterAttach);
    bubble.FormationAttachedTo() = *this;
}

std::vector<Bubble*> BubbleFormation::RemainingBubbles() const { return GetComponentsInChildren<Bubble>(); }

BubbleFormationSource* BubbleFormation::Source() const { return GetComponentInChildren<BubbleFormationSource>(); }

std::vector<SourceBubble*> BubbleFormation::SourceBubbles() const { return GetComponentsInChildren<SourceBubble>(); }

const ConfigData& BubbleFormation::Config() const {
    // A formation outside a level (a test bench, a preview) plays with the default tuning.
    static const ConfigData defaults;
    return _board ? _board->Config() : defaults;
}

void BubbleFormation::Start() {
    KeepInPlace();
    // Every formation of the level is made at level start, so they all turn in together. A body
    // is turned by its velocity, so that what it touches on the way is swept, not teleported.
    transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
    if (_rigidbody2D && _rigidbody2D->bodyType() != engine::RigidbodyType2D::Static) {
        engine::Ref<engine::Rigidbody2D> body = _rigidbody2D;
        engine::Tween::Value(*this, 180.0f, 0.0f, EntryRotationSeconds, [body](float degrees) {
            if (body) body->MoveRotation(degrees);
        });
    } else {
        engine::Tween::RotateTo(transform(), {0.0f, 0.0f, 0.0f}, EntryRotationSeconds, true);
    }
}

void BubbleFormation::KeepInPlace() {
    if (_rigidbody2D) _rigidbody2D->SetCenterOfMass({0.0f, 0.0f});
}

void BubbleFormation::CheckForChainReaction(Bubble& startingBubble) {
    StartCoroutine(Co_ChainReaction(engine::Ref<Bubble>(startingBubble)));
}

engine::Coroutine BubbleFormation::Co_ChainReaction(engine::Ref<Bubble> startingBubble) {
    // Between two pops nothing the engine sees may move: the window keeps its full rate anyway.
    const engine::RestWatch::Claim busy = engine::RestWatch::Hold();
    std::vector<engine::Ref<Bubble>> group;
    if (startingBubble) {
        OrderedBubbleSet visited;
        for (Bubble* member : BubbleHelper::GetConnectedBubblesTo(*startingBubble, *this, visited))
            group.emplace_back(member);
    }
    if (group.size() < Config().MinBubblesForCollect()) {
        OnBubbleStuck.Invoke();
    } else {
        for (const engine::Ref<Bubble>& member : group) {
            if (!member) continue;  // gone in an earlier frame: no pop, no wait
            CollectBubble(member.Get());
            co_await engine::WaitForSeconds{Config().DelayBetweenBubblePops()};
        }
        CollectDisconnectedBubbles();
    }
    co_await engine::WaitForSeconds{ChainReactionFinishDelay};
    OnChainReactionFinished.Invoke();
}

void BubbleFormation::CollectBubble(Bubble* bubble, bool cutOff) {
    // A bubble can be reached twice in one frame (its group pops it and its source goes the same
    // frame): it pops, and counts, once.
    if (!bubble || bubble->IsPendingDestroy() || bubble->gameObject().IsPendingDestroy()) return;
    if (cutOff)
        bubble->Drop();
    else
        bubble->Pop();
    OnBubbleCollected.Invoke();
}

void BubbleFormation::CollectDisconnectedBubbles() {
    for (Bubble* bubble : BubbleHelper::GetDisconnectedBubbles(*this)) CollectBubble(bubble, true);
}

void BubbleFormation::DestroySelfSequence() {
    for (Bubble* bubble : RemainingBubbles()) CollectBubble(bubble);
    engine::Destroy(gameObject());
}

void BubbleFormation::OnDestroy() {
    _announced = true;
    // A restart takes every formation down with the scene; none of them was cleared.
    if (gameObject().engine().unloadingScene()) return;
    if (_board && _board->IsPlaying()) OnSourceDestroyed.Invoke();
}

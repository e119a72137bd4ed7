/*
 * Copies the magazine's shot count into a text and fires an animator trigger on each write. It
 * listens only while enabled, so a count written while it is disabled shows no sooner than the
 * next write.
 */
#include "shooter/BubbleMagazineCounter.h"

#include <string>

#include "shooter/BubbleMagazine.h"

const int32_t BubbleMagazineCounter::Boop = engine::Animator::StringToHash("Boop");

void BubbleMagazineCounter::Awake() {
    if (!text) text = GetComponentInChildren<engine::Text>(true);
    if (!animator) animator = GetComponent<engine::Animator>();
}

void BubbleMagazineCounter::OnEnable() {
    _connections += BubbleMagazine::OnCountChanged.Subscribe([this](uint32_t count) { UpdateText(count); });
}

void BubbleMagazineCounter::OnDisable() { _connections.Clear(); }

void BubbleMagazineCounter::UpdateText(uint32_t newCount) {
    if (text) text->text = std::to_string(newCount);
    if (animator) animator->SetTrigger(Boop);
}

/*
 * Draws one random index and uses it for both the sprite and the burst's tint, so the word and its
 * colour match.
 */
#include "presentation/RewardText.h"

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/SceneObject.h"

void RewardText::Start() {
    if (!image) return;
    if (rewardSprites.empty()) {
        if (!*_reportedEmpty)
            engine::Log::Error("RewardText on \"" + gameObject().name + "\": no rewardSprites to show");
        *_reportedEmpty = true;
        // An image without a sprite would draw a plain rectangle: show nothing instead.
        image->SetEnabled(false);
        return;
    }
    const auto picked = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rewardSprites.size())));
    image->sprite = rewardSprites[picked];
    // Colours may be fewer than sprites: with three sprites and two colours, index 2 still shows
    // its word but leaves the burst untinted.
    if (picked >= burstColors.size()) return;
    const engine::Color tint = burstColors[picked];
    for (const engine::Ref<engine::Image>& piece : burst)
        if (piece) piece->color = tint.WithAlpha(piece->color.a);
}

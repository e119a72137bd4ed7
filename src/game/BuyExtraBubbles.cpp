#include "game/BuyExtraBubbles.h"

#include <string>

#include "data/GameData.h"
#include "game/LevelReload.h"
#include "platform/core/Engine.h"
#include "shooter/TimeManager.h"

void BuyExtraBubbles::Awake() {
    // The offer floats in the world above the shooter: its canvas is drawn, and takes presses,
    // through the main camera.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
}

void BuyExtraBubbles::Initialize(uint32_t price, uint32_t amount) {
    _price = price;
    if (priceTextMesh) priceTextMesh->text = std::to_string(price);
    if (amountTextMesh) amountTextMesh->text = "+" + std::to_string(amount);
    if (buyTextMesh) buyTextMesh->text = "Buy +" + std::to_string(amount);
}

void BuyExtraBubbles::RestartPressed() { LevelReload::Reload(); }

void BuyExtraBubbles::BuyExtraPressed() {
    TimeManager::SetTimeScale(1.0f);
    // The gems are read again now: they may have changed since the offer was made.
    const int64_t total = GameData::TotalPlayerCurrency();
    if (total < static_cast<int64_t>(_price)) {
        RestartPressed();
    } else {
        GameData::SetTotalPlayerCurrency(static_cast<int32_t>(total - static_cast<int64_t>(_price)));
        OnBuySucceeded.Invoke();
    }
    engine::Destroy(gameObject());
}

#include "game/BuyExtraBubbles.h"

#include <string>

#include "data/GameData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace {

void Reload() {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

}  // namespace

void BuyExtraBubbles::Awake() {
    // The offer floats in the world above the shooter, seen through the main camera.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->renderMode = engine::CanvasRenderMode::WorldSpace;
}

void BuyExtraBubbles::Initialize(uint32_t price, uint32_t amount) {
    _price = price;
    if (priceTextMesh) priceTextMesh->text = std::to_string(price);
    if (amountTextMesh) amountTextMesh->text = "+" + std::to_string(amount);
}

void BuyExtraBubbles::RestartPressed() { Reload(); }

void BuyExtraBubbles::BuyExtraPressed() {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(0.02f);
    const int64_t gems = GameData::TotalPlayerCurrency();
    if (gems < static_cast<int64_t>(_price)) {
        RestartPressed();
    } else {
        GameData::SetTotalPlayerCurrency(static_cast<int32_t>(gems - static_cast<int64_t>(_price)));
        OnBuySucceeded.Invoke();
    }
    engine::Destroy(gameObject());
}

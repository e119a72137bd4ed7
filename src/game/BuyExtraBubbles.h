#pragma once
#include <cstdint>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Event.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shooter/IExtraShotsOffer.h"

/// The offer made on a loss when the player has the gems: more shots for a price. It floats in
/// the world above the shooter on a world-space canvas.
/// A purchase that went through raises OnBuySucceeded, the gems already deducted and stored.
class BuyExtraBubbles : public engine::Behaviour<BuyExtraBubbles>, public IExtraShotsOffer {
public:
    BuyExtraBubbles() = default;
    BuyExtraBubbles(engine::Ref<engine::Text> priceTextMesh, engine::Ref<engine::Text> amountTextMesh,
                    engine::Ref<engine::Text> buyTextMesh = {})
        : priceTextMesh(std::move(priceTextMesh)),
          amountTextMesh(std::move(amountTextMesh)),
          buyTextMesh(std::move(buyTextMesh)) {}

    void Awake() override;
    /// Fills the texts: the price, "+" with the shots offered, and the buy button's "Buy +N".
    void Initialize(uint32_t price, uint32_t amount);
    /// Decline: the same level starts again.
    void RestartPressed();
    /// Buy: deducts the price when the gems still cover it, otherwise behaves as declined.
    void BuyExtraPressed();

private:
    engine::Ref<engine::Text> priceTextMesh;
    engine::Ref<engine::Text> amountTextMesh;
    /// The buy button's caption: what pressing it does.
    engine::Ref<engine::Text> buyTextMesh;
    uint32_t _price = 0;
};

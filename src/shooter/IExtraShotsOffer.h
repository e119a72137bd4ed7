#pragma once
#include "platform/events/OwnedEvent.h"

/// The offer of extra shots after a loss, as the shooter hears of it: the shots were bought (the
/// gems already taken), so the magazine takes them and the shooter is free again.
class BuyExtraBubbles;

class IExtraShotsOffer {
public:
    // Raised by the offer alone, once the purchase went through.
    static inline engine::OwnedEvent<BuyExtraBubbles> OnBuySucceeded;

protected:
    ~IExtraShotsOffer() = default;
};

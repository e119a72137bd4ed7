#pragma once
#include "platform/events/Event.h"

/// The offer of extra shots after a loss, as the shooter hears of it: the shots were bought (the
/// gems already taken), so the magazine takes them and the shooter is free again.
class IExtraShotsOffer {
public:
    static inline engine::Event<> OnBuySucceeded;

protected:
    ~IExtraShotsOffer() = default;
};

#pragma once
#include <cstdint>

/// The tuning of a kind of level: rewards, timings, the shooter's force and magazine, bombs and the
/// extra-shots offer. Read-only at run time; every reader goes through GameManager::Config at each
/// use, so level 1 plays with the tutorial tuning and later levels with the ordinary one.
class ConfigData {
public:
    /// The values as a file sets them; a field left out keeps the default here.
    struct Fields {
        uint32_t currencyPerBubble = 1;
        uint32_t currencyPerSource = 10;
        uint32_t currencyPerShotLeft = 5;  // paid on a win for every shot not used
        float delayBetweenPhases = 0.5f;
        float delayBetweenBubblePops = 0.05f;
        float bubbleShootForce = 23.1f;
        uint32_t bubbleQueueSize = 2;  // 1 to 2
        float bombChance = 0.025f;     // 0 to 1
        uint32_t buyExtraBubblesPrice = 150;
        uint32_t buyExtraBubblesAmount = 5;
        uint32_t minBubblesForCollect = 3;  // 1 to 10
        float hintDelay = 5.0f;             // kept for the tools; nothing in the game reads it
        uint16_t changeBackgroundEvery = 3;
    };

    ConfigData() = default;
    explicit ConfigData(const Fields& fields) : _fields(fields) {}

    uint32_t CurrencyPerBubble() const { return _fields.currencyPerBubble; }
    uint32_t CurrencyPerSource() const { return _fields.currencyPerSource; }
    uint32_t CurrencyPerShotLeft() const { return _fields.currencyPerShotLeft; }
    float DelayBetweenPhases() const { return _fields.delayBetweenPhases; }
    float DelayBetweenBubblePops() const { return _fields.delayBetweenBubblePops; }
    float BubbleShootForce() const { return _fields.bubbleShootForce; }
    uint32_t BubbleQueueSize() const { return _fields.bubbleQueueSize; }
    float BombChance() const { return _fields.bombChance; }
    uint32_t BuyExtraBubblesPrice() const { return _fields.buyExtraBubblesPrice; }
    uint32_t BuyExtraBubblesAmount() const { return _fields.buyExtraBubblesAmount; }
    uint32_t MinBubblesForCollect() const { return _fields.minBubblesForCollect; }
    float HintDelay() const { return _fields.hintDelay; }
    uint16_t ChangeBackgroundEvery() const { return _fields.changeBackgroundEvery; }

    const Fields& fields() const { return _fields; }

private:
    Fields _fields;
};

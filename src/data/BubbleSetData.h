#pragma once
#include <memory>
#include <vector>

#include "data/BubbleData.h"

/// The colours a level may be painted with; each level start draws its colours from it without
/// repetition, so it lists distinct assets.
class BubbleSetData {
public:
    BubbleSetData() = default;
    explicit BubbleSetData(std::vector<std::shared_ptr<const BubbleData>> bubbles) : bubbles(std::move(bubbles)) {}

    const std::vector<std::shared_ptr<const BubbleData>>& Bubbles() const { return bubbles; }

private:
    std::vector<std::shared_ptr<const BubbleData>> bubbles;
};

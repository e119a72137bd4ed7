/*
 * Answers questions about a phase by walking its formations afresh on each call, with nothing
 * cached here. RemainingDistinctDatas builds on RemainingBubbles, which builds on
 * BubbleFormations, so the order of the formations carries through to both results.
 */
#include "levels/LevelPhase.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"

void LevelPhase::Initialize(IBubbleBoard& board) {
    for (BubbleFormation* formation : BubbleFormations()) formation->Initialize(board);
}

std::vector<BubbleFormation*> LevelPhase::BubbleFormations() const {
    return GetComponentsInChildren<BubbleFormation>();
}

std::vector<Bubble*> LevelPhase::RemainingBubbles() const {
    std::vector<Bubble*> bubbles;
    for (BubbleFormation* formation : BubbleFormations()) {
        const auto remaining = formation->RemainingBubbles();
        bubbles.insert(bubbles.end(), remaining.begin(), remaining.end());
    }
    return bubbles;
}

std::vector<std::shared_ptr<const BubbleData>> LevelPhase::RemainingDistinctDatas() const {
    std::vector<std::shared_ptr<const BubbleData>> datas;
    // The linear search keeps the order of first appearance. Assets are told apart by pointer, so
    // two with equal contents count as two.
    for (Bubble* bubble : RemainingBubbles())
        if (std::find(datas.begin(), datas.end(), bubble->Data()) == datas.end()) datas.push_back(bubble->Data());
    return datas;
}

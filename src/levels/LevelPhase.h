#pragma once
#include <memory>
#include <vector>

#include "data/BubbleData.h"
#include "platform/core/Component.h"

class Bubble;
class BubbleFormation;
class IBubbleBoard;

/// The root of a phase: one screen of formations. Everything is read from the live hierarchy.
class LevelPhase : public engine::Behaviour<LevelPhase> {
public:
    /// Lets every formation of the phase learn its board and attach its bubbles.
    void Initialize(IBubbleBoard& board);

    /// Every active formation of the phase, the root included, in hierarchy order.
    std::vector<BubbleFormation*> BubbleFormations() const;
    /// The remaining bubbles of each formation in turn.
    std::vector<Bubble*> RemainingBubbles() const;
    /// The colour asset of each remaining bubble, once each, in order of first appearance.
    std::vector<std::shared_ptr<const BubbleData>> RemainingDistinctDatas() const;
};

#pragma once
#include <vector>

#include "platform/core/Ref.h"

class BubbleFormation;
class ConfigData;

/// What the board's pieces (formations, bombs) ask of the level that holds them. The level's
/// manager implements it; the pieces never see more of the manager than this.
class IBubbleBoard {
public:
    /// The board of the running level: set when its manager is created and never cleared, so it
    /// reads null once that manager is gone.
    static inline engine::Ref<IBubbleBoard> Current;

    /// The tuning in force, read at each use.
    virtual const ConfigData& Config() const = 0;
    /// Neither won nor lost yet.
    virtual bool IsPlaying() const = 0;
    /// The formations of the phase being played, in hierarchy order; none once every phase is cleared.
    virtual std::vector<BubbleFormation*> FormationsInPlay() const = 0;

protected:
    ~IBubbleBoard() = default;
};

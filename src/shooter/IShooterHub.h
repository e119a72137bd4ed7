#pragma once
#include <memory>

#include "bubbles/IBubbleBoard.h"
#include "platform/events/OwnedEvent.h"

class BubbleData;
class LevelInfo;
class PrefabsData;

/// What the shooter and its magazine ask of the level they shoot in (the board's tuning, the
/// level's shot count and forced colours, the templates to load, the colour of the next bubble)
/// and hear from it (the level won or lost). The level's manager implements it.
class IShooterHub : public IBubbleBoard {
public:
    /// Raised by the level's manager, which decides the outcome (through RaiseGameLost/Won).
    static inline engine::OwnedEvent<IShooterHub> OnGameLost;
    static inline engine::OwnedEvent<IShooterHub> OnGameWon;

    virtual const PrefabsData& Prefabs() const = 0;
    virtual LevelInfo& Level() const = 0;
    /// The colour of the next bubble loaded, preferring colours still on the board.
    virtual std::shared_ptr<const BubbleData> GetRandomBubbleData() const = 0;

protected:
    ~IShooterHub() = default;
    static void RaiseGameLost() { OnGameLost.Invoke(); }
    static void RaiseGameWon() { OnGameWon.Invoke(); }
};

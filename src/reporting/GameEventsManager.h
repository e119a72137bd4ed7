#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/events/Connections.h"

/// Reports the start and the end of every level to the publisher's analytics: one report per
/// level start, win and loss, read from the game manager at that moment. Keeps no state.
/// Must be enabled before the game manager announces the level in its first frame; every
/// component of a loaded scene is, so placing it in the "Level" scene is enough.
class GameEventsManager : public engine::Behaviour<GameEventsManager> {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LogLevelStarted(int32_t level);
    void LogGameLost();
    void LogGameWon();
    /// A finish of the running level: the gems earned in it as the score.
    static void LogGameFinished(bool levelComplete);

    engine::Connections _connections;
};

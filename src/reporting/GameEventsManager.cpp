/*
 * Turns three game manager events into analytics calls for as long as the component is enabled. A
 * start reports the level number the event carries, while a win and a loss share one path that
 * reads level and gems from the manager.
 */
#include "reporting/GameEventsManager.h"

#include <string>

#include "game/GameManager.h"
#include "levels/LevelInfo.h"
#include "platform/pipkit/Pipkit.h"

void GameEventsManager::OnEnable() {
    _connections += GameManager::OnLevelStarted.Subscribe([this](int32_t level) { LogLevelStarted(level); });
    _connections += GameManager::OnGameLost.Subscribe([this] { LogGameLost(); });
    _connections += GameManager::OnGameWon.Subscribe([this] { LogGameWon(); });
}

void GameEventsManager::OnDisable() { _connections.Clear(); }

void GameEventsManager::LogLevelStarted(int32_t level) {
    engine::Pipkit::OnGameStarted(std::to_string(level), nullptr);
}

void GameEventsManager::LogGameLost() { LogGameFinished(false); }

void GameEventsManager::LogGameWon() { LogGameFinished(true); }

// Needs a live manager instance, as it is used without a check. Losing level 7 with 12 gems earned
// reports false, 12.0 and "7".
void GameEventsManager::LogGameFinished(bool levelComplete) {
    const GameManager& manager = *GameManager::Instance;
    const float score = static_cast<float>(manager.CurrencyEarnedThisLevel());
    engine::Pipkit::OnGameFinished(levelComplete, score, std::to_string(manager.Level().LevelAsInt), nullptr);
}

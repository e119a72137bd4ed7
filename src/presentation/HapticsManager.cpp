/*
 * Subscriptions made on enable carry five game events to one small handler each, which plays the
 * preset held for that moment. Disabling drops them all together, so a disabled manager plays
 * nothing and enabling it again does not double a vibration. Presets are read when the event
 * comes, so a changed one counts from the next event on.
 */
#include "presentation/HapticsManager.h"

#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/haptics/Haptics.h"
#include "presentation/BubbleEffects.h"

void HapticsManager::OnEnable() {
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { SourceDestroyedHaptic(); });
    _connections += Bubble::OnPopped.Subscribe([this] { BubblePoppedHaptic(); });
    _connections += BubbleBomb::OnExploded.Subscribe([this] { BombExplodedHaptic(); });
    _connections += GameManager::OnGameWon.Subscribe([this] { GameWonHaptic(); });
    _connections += GameManager::OnGameLost.Subscribe([this] { GameLostHaptic(); });
}

void HapticsManager::OnDisable() { _connections.Clear(); }

// Later changes of the setting reach the library from the settings panel, not from here.
void HapticsManager::Start() { engine::Haptics::SetHapticsActive(GameData::HapticsSetting()); }

void HapticsManager::SourceDestroyedHaptic() { engine::Haptics::Play(sourceDestroyed); }

void HapticsManager::BubblePoppedHaptic() { engine::Haptics::Play(bubblePopped); }

void HapticsManager::BombExplodedHaptic() { engine::Haptics::Play(bombExploded); }

void HapticsManager::GameWonHaptic() { engine::Haptics::Play(gameWon); }

void HapticsManager::GameLostHaptic() { engine::Haptics::Play(gameLost); }

#include "game/LifecyclePause.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "shooter/TimeManager.h"

void LifecyclePause::OnEnable() {
    auto& input = gameObject().engine().Service<engine::InputSystem>();
    _connections += input.OnPlayerLeft.Subscribe([this] { PlayerLeft(); });
    _connections += input.OnPlayerReturned.Subscribe([this] { PlayerReturned(); });
}

void LifecyclePause::OnDisable() {
    _connections.Clear();
    // The level goes (a restart, a reload): whoever loads the next one sets the speed, but the
    // sound held here would stay held.
    HoldSound(false);
    _showing = false;
}

void LifecyclePause::PlayerLeft() {
    if (_showing) return;  // focus lost, then minimised: one pause
    HoldSound(true);
    if (TimeManager::Paused()) return;  // the settings panel already stops the game
    TimeManager::SetTimeScale(0.0f);
    if (engine::SceneObject* shown = screen.Get()) shown->SetActive(true);
    _showing = true;
}

void LifecyclePause::PlayerReturned() {
    // Back, but the game waits for the player's tap; only a hold under the settings panel ends here.
    if (!_showing) HoldSound(false);
}

void LifecyclePause::ResumePressed() {
    if (!_showing) return;
    _showing = false;
    if (engine::SceneObject* shown = screen.Get()) shown->SetActive(false);
    TimeManager::SetTimeScale(1.0f);
    HoldSound(false);
}

void LifecyclePause::HoldSound(bool hold) {
    if (hold == _soundHeld) return;
    _soundHeld = hold;
    gameObject().engine().Service<engine::AudioSystem>().SetPaused(hold);
}

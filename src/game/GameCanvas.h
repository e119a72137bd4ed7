#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

/// The in-level canvas: its settings button pauses the game and opens the settings panel.
class GameCanvas : public engine::Behaviour<GameCanvas> {
public:
    void Start() override;

    /// Pauses (time and physics stand still) and opens the settings panel; ignored while paused,
    /// so a second press never opens a second panel.
    void SettingsButtonPressed();

private:
    engine::Ref<GameManager> _gameManager;
};

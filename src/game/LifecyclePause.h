#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/events/Connections.h"

/// Stops the level when the player switches away (the window loses its focus or is minimised, a
/// phone sends the game to the background), the way the settings button does: time and physics
/// stand still, the board takes no input, the sound holds, and `screen` says so. Play goes on only
/// when the player taps the screen; getting the focus back alone does not resume, so a shot never
/// flies on unseen. The tap belongs to the screen and fires nothing.
///
/// When the game already stands still (the settings panel is open), switching away adds no second
/// pause over it: only the sound holds, until the player is back.
class LifecyclePause : public engine::Behaviour<LifecyclePause> {
public:
    /// The dimmed "Paused" screen, shown while paused here; it takes every press.
    engine::Ref<engine::SceneObject> screen;

    /// The tap on the screen: normal speed again, the sound goes on, the screen hides.
    void ResumePressed();
    /// Paused here, waiting for the player's tap.
    bool showing() const { return _showing; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayerLeft();
    void PlayerReturned();
    void HoldSound(bool hold);

    engine::Connections _connections;
    bool _showing = false;
    bool _soundHeld = false;
};

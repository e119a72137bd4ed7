#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// The pause panel the settings button opens over the stopped game. It shows the sound, haptics
/// and colour symbols switches, stores each change before applying it at once (effects, music,
/// vibration, the symbols on every bubble), and resumes play when closed. The settings are read from the store on every
/// use.
class SettingsPanel : public engine::Behaviour<SettingsPanel> {
public:
    /// Exactly one of each pair is shown, matching the stored setting.
    engine::Ref<engine::SceneObject> soundOnIcon;
    engine::Ref<engine::SceneObject> soundOffIcon;
    engine::Ref<engine::SceneObject> hapticsOnIcon;
    engine::Ref<engine::SceneObject> hapticsOffIcon;
    engine::Ref<engine::SceneObject> symbolsOnIcon;
    engine::Ref<engine::SceneObject> symbolsOffIcon;

    /// The sound switch: effects and music together.
    void ToggleSounds();
    void ToggleHaptics();
    /// Each colour's symbol on the bubbles, for players who tell some colours apart with difficulty.
    void ToggleSymbols();
    /// Back to normal speed, and the panel goes away.
    void ClosePressed();

    void Awake() override;

private:
    void InitializeUI();
};

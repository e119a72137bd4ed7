#pragma once
#include "platform/core/Component.h"
#include "platform/events/Connections.h"
#include "platform/haptics/HapticPreset.h"

/// Turns five game moments into vibration presets. Its handlers never look at the haptics
/// setting: the library's global switch, set from the stored setting whenever a scene holding a
/// manager starts, silences them while haptics are off.
class HapticsManager : public engine::Behaviour<HapticsManager> {
public:
    /// The preset of each moment, chosen by the scene; an unset one holds the library's first,
    /// selection.
    engine::HapticPreset sourceDestroyed = engine::HapticPreset::Selection;
    engine::HapticPreset bubblePopped = engine::HapticPreset::Selection;
    engine::HapticPreset bombExploded = engine::HapticPreset::Selection;
    engine::HapticPreset gameWon = engine::HapticPreset::Selection;
    engine::HapticPreset gameLost = engine::HapticPreset::Selection;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SourceDestroyedHaptic();
    void BubblePoppedHaptic();
    void BombExplodedHaptic();
    void GameWonHaptic();
    void GameLostHaptic();

    engine::Connections _connections;
};

/*
 * Each switch flips its setting in the store, then redraws the icons and passes the change on. The
 * panel keeps no copy of a setting: the icons and the calls that apply it read the store again, so
 * the write has to come first. All three pairs are redrawn whichever switch was pressed.
 */
#include "presentation/SettingsPanel.h"

#include "data/GameData.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "presentation/AudioManager.h"
#include "presentation/MusicManager.h"
#include "shooter/TimeManager.h"

namespace {

// An icon left unset is skipped, so a panel may lack some of them.
void Show(const engine::Ref<engine::SceneObject>& icon, bool shown) {
    if (engine::SceneObject* object = icon.Get()) object->SetActive(shown);
}

}  // namespace

void SettingsPanel::Awake() { InitializeUI(); }

void SettingsPanel::InitializeUI() {
    const bool sound = GameData::MusicSetting();
    Show(soundOnIcon, sound);
    Show(soundOffIcon, !sound);
    const bool haptics = GameData::HapticsSetting();
    Show(hapticsOnIcon, haptics);
    Show(hapticsOffIcon, !haptics);
    const bool symbols = GameData::SymbolsSetting();
    Show(symbolsOnIcon, symbols);
    Show(symbolsOffIcon, !symbols);
}

// The one stored music setting drives both effects and music, so the two managers get the same
// value.
void SettingsPanel::ToggleSounds() {
    GameData::SetMusicSetting(!GameData::MusicSetting());
    InitializeUI();
    AudioManager::SetIsEnabled(GameData::MusicSetting());
    MusicManager::SetIsEnabled(GameData::MusicSetting());
}

void SettingsPanel::ToggleHaptics() {
    GameData::SetHapticsSetting(!GameData::HapticsSetting());
    engine::Haptics::SetHapticsActive(GameData::HapticsSetting());
    InitializeUI();
}

// Unlike the other two switches, nothing is applied from here beyond the write itself.
void SettingsPanel::ToggleSymbols() {
    // The bubbles in play hear the store's event and follow it.
    GameData::SetSymbolsSetting(!GameData::SymbolsSetting());
    InitializeUI();
}

void SettingsPanel::ClosePressed() {
    // Whatever the speed was before the panel opened, closing it always resumes normal play.
    TimeManager::SetTimeScale(1.0f);
    engine::Destroy(gameObject());
}

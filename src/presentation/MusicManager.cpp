#include "presentation/MusicManager.h"

#include "data/GameData.h"
#include "platform/core/Engine.h"

void MusicManager::UpdateSetting(bool val) {
    if (engine::AudioSource* source = music.Get()) source->SetEnabled(val);
}

void MusicManager::Awake() {
    // The newer manager wins: the one carried over from the last scene goes with its music.
    if (MusicManager* older = Instance.Get(); older && older != this) engine::Destroy(older->gameObject());
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    _settingChanged = OnSettingChanged.Subscribe([this](bool val) { UpdateSetting(val); });
}

void MusicManager::Start() { SetIsEnabled(GameData::MusicSetting()); }

// A replaced manager lets go, so a later setting change reaches only the live one.
void MusicManager::OnDestroy() { _settingChanged.Disconnect(); }

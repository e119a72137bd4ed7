/*
 * Two paths lead to the level: the consent event, subscribed in OnEnable, and the check in Start
 * for consent settled before that.
 */
#include "game/GameInitializer.h"

#include "data/GameData.h"
#include "platform/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/pipkit/PrivacyManager.h"

void GameInitializer::StartGame(bool, bool) { engine::SceneManager::LoadScene("Level"); }

void GameInitializer::Awake() {
    engine::Application::SetTargetFrameRate(60);
    engine::Haptics::SetHapticsActive(GameData::HapticsSetting());
}

void GameInitializer::OnEnable() {
    // The handler captures this, so the connection must not outlive the object; OnDisable drops
    // it.
    _connections += gameObject().engine().Service<engine::PrivacyManager>().OnConsentGiven.Subscribe(
        [this](bool ad, bool analytics) { StartGame(ad, analytics); });
}

void GameInitializer::Start() {
    // Any settled flag means the facade raised its event before we were listening.
    const auto& privacy = gameObject().engine().Service<engine::PrivacyManager>();
    // One flag is enough, and the false arguments carry no meaning.
    if (privacy.AdConsent || privacy.AnalyticsConsent || privacy.ConsentReady) StartGame(false, false);
}

/*
 * Looks the manager up once at start; a settings press then stops time before spawning the panel
 * from that manager's prefabs.
 */
#include "game/GameCanvas.h"

#include "data/PrefabsData.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "shooter/TimeManager.h"

void GameCanvas::Start() { _gameManager = gameObject().engine().FindObjectOfType<GameManager>(); }

void GameCanvas::SettingsButtonPressed() {
    if (TimeManager::Paused()) return;
    TimeManager::SetTimeScale(0.0f);
    if (!_gameManager) return;
    if (engine::SceneObject* panel = _gameManager->Prefabs().SettingsPanelPrefab())
        gameObject().engine().Instantiate(*panel);
}

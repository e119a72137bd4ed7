/*
 * Reloads the active scene by its build index; Reload resets the time scale before handing over to
 * ReloadKeepingSpeed.
 */
#include "game/LevelReload.h"

#include "platform/core/SceneManager.h"
#include "shooter/TimeManager.h"

void LevelReload::Reload() {
    TimeManager::SetTimeScale(1.0f);
    ReloadKeepingSpeed();
}

void LevelReload::ReloadKeepingSpeed() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

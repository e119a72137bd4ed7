/*
 * Closing sets the time scale to 1, then destroys the panel's whole object.
 */
#include "game/SettingsPanel.h"

#include "game/TimeManager.h"
#include "platform/core/Engine.h"

void SettingsPanel::ClosePressed() {
    TimeManager::SetTimeScale(1.0f);
    engine::Destroy(gameObject());
}

/*
 * Finds the game manager by a search of the scene; without one, or without a label, the text stays
 * as it was.
 */
#include "presentation/UI_CurrentLevelDisplayer.h"

#include "game/GameManager.h"
#include "levels/LevelInfo.h"
#include "platform/core/Engine.h"

void UI_CurrentLevelDisplayer::Start() {
    const GameManager* manager = gameObject().engine().FindObjectOfType<GameManager>();
    if (!manager || !textMesh) return;
    textMesh->text = prefix + std::to_string(manager->Level().LevelAsInt);
}

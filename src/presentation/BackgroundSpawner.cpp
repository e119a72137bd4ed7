/*
 * Picks a background from the level number and places a copy of it under this object. Start takes
 * the level from the running game manager and passes it to SetBackground, which leaves the choice
 * of entry to BackgroundIndex.
 */
#include "presentation/BackgroundSpawner.h"

#include <string>

#include "data/ConfigData.h"
#include "game/GameManager.h"
#include "levels/LevelInfo.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"

void BackgroundSpawner::Start() {
    // Only a level scene has a level to choose by.
    if (!GameManager::Instance) {
        engine::Log::Error("BackgroundSpawner on '" + gameObject().name + "': no GameManager, so no background");
        return;
    }
    SetBackground(GameManager::Instance->Level().LevelAsInt);
}

int BackgroundSpawner::BackgroundIndex(int level, int changeEvery, int count) {
    if (changeEvery <= 0) return 0;
    const int q = level / changeEvery;
    const int r = level - q * changeEvery;
    // The last level of a block divides evenly and must stay in it. With blocks of 5 and 3
    // backgrounds, level 5 gives 0, level 6 gives 1, and level 16 gives block 3, which wraps to 0.
    const int k = r == 0 ? q - 1 : q;  // the block the level falls in, from 0
    return k % count;                  // with k's sign: a level below 1 gives no entry
}

void BackgroundSpawner::SetBackground(int level) {
    const int count = static_cast<int>(backgroundPrefabs.size());
    // Returning here also keeps a count of 0 away from the remainder in BackgroundIndex.
    if (count == 0) {
        if (!_reportedEmpty) engine::Log::Error("BackgroundSpawner on '" + gameObject().name + "' has no backgrounds");
        _reportedEmpty = true;
        return;
    }
    if (!GameManager::Instance) return;
    const int changeEvery = GameManager::Instance->Config().ChangeBackgroundEvery();
    const int index = BackgroundIndex(level, changeEvery, count);
    if (index < 0) return;
    const engine::Ref<engine::SceneObject>& prefab = backgroundPrefabs[static_cast<size_t>(index)];
    if (!prefab) return;
    gameObject().engine().Instantiate(*prefab, worldPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
}

/*
 * Turns two key presses into steps of the stored finished-level count, each followed by a scene
 * reload. Update passes +1 or -1 to NextLevel, which stores the count before it asks for the
 * reload, so the level built next follows from the new value.
 */
#include "game/SceneSwitcher.h"

#include <algorithm>
#include <limits>

#include "data/GameData.h"
#include "game/LevelReload.h"
#include "platform/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

void SceneSwitcher::Awake() {
    if (!engine::Application::isEditor()) engine::Destroy(*this);
}

void SceneSwitcher::Update() {
    // KeyCode::None stands for an unbound key, so a default-constructed switcher reacts to
    // nothing.
    if (nextKey != engine::KeyCode::None && engine::Input::GetKeyDown(nextKey)) NextLevel(1);
    if (previousKey != engine::KeyCode::None && engine::Input::GetKeyDown(previousKey)) NextLevel(-1);
}

void SceneSwitcher::NextLevel(int32_t advance) {
    // Widened, so stepping past either end of the count stops there instead of wrapping round.
    const int64_t shifted = static_cast<int64_t>(GameData::LevelsFinished()) + advance;
    GameData::SetLevelsFinished(static_cast<int32_t>(
        std::clamp<int64_t>(shifted, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    LevelReload::ReloadKeepingSpeed();
}

#include "designer/PlayAtOnce.h"

#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "shooter/TimeManager.h"

void PlayAtOnce::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::Input::GetKeyDown(engine::KeyCode::F5)) return;
    // The settings panel or a lost focus may have paused the game; the editor's own liquids and
    // stars run on game time.
    TimeManager::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(EDITOR_SCENE);
}

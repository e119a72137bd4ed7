/*
 * Static front for scene loading that keeps no state: each call goes to the engine
 * Engine::Current() returns, which queues loads and knows the scenes.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace engine {

bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().RequestLoad(name); }
bool SceneManager::LoadScene(int buildIndex) { return Engine::Current().RequestLoad(buildIndex); }
Scene SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return Engine::Current().sceneCount(); }

}  // namespace engine

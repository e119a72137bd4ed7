#include "tutorials/TutorialsInitializer.h"

#include "data/GameData.h"
#include "platform/core/Engine.h"

void TutorialsInitializer::Awake() {
    if (GameData::LevelsFinished() >= 2) {
        gameObject().engine().Destroy(gameObject());
        return;
    }
    for (const auto& prefab : tutorialPrefabs) SpawnTutorial(prefab);
}

void TutorialsInitializer::SpawnTutorial(const engine::Ref<engine::SceneObject>& prefab) {
    if (!prefab) return;
    engine::Engine& engine = gameObject().engine();
    const engine::Transform& pose = prefab->transform();
    engine::SceneObject& tutorial = engine.Instantiate(*prefab, pose.position(), pose.rotation());
    engine.DontDestroyOnLoad(tutorial);
}

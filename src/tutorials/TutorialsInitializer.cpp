#include "tutorials/TutorialsInitializer.h"

#include "data/GameData.h"
#include "platform/core/Engine.h"

void TutorialsInitializer::Awake() {
    if (GameData::LevelsFinished() >= 2) {
        gameObject().engine().Destroy(gameObject());
        return;
    }
    RetireEarlierSet();
    for (const auto& prefab : tutorialPrefabs) SpawnTutorial(prefab);
}

void TutorialsInitializer::RetireEarlierSet() {
    for (const auto& tutorial : _liveSet)
        if (engine::SceneObject* object = tutorial.Get()) {
            // Off first, so it lets go of its events now rather than hear this level start before
            // it goes at the frame's end.
            object->SetActive(false);
            object->engine().Destroy(*object);
        }
    _liveSet.clear();
}

void TutorialsInitializer::SpawnTutorial(const engine::Ref<engine::SceneObject>& prefab) {
    if (!prefab) return;
    engine::Engine& engine = gameObject().engine();
    const engine::Transform& pose = prefab->transform();
    engine::SceneObject& tutorial = engine.Instantiate(*prefab, pose.position(), pose.rotation());
    engine.DontDestroyOnLoad(tutorial);
    _liveSet.emplace_back(tutorial);
}

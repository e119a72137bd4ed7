#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// Spawns the tutorial objects for players who have finished fewer than two levels. The spawned
/// objects survive scene loads and look after themselves; a player further on gets none and the
/// initializer removes itself. One set lives at a time: each run retires what is left of the set
/// an earlier run spawned (a failed level 1 played again gets a fresh hand, and level 2 one swap
/// hint, however many attempts came before).
class TutorialsInitializer : public engine::Behaviour<TutorialsInitializer> {
public:
    TutorialsInitializer() = default;
    explicit TutorialsInitializer(std::vector<engine::Ref<engine::SceneObject>> tutorialPrefabs)
        : tutorialPrefabs(std::move(tutorialPrefabs)) {}

    /// In Awake, so the tutorials are listening before the manager announces the level (its Start).
    void Awake() override;

private:
    /// An empty entry spawns nothing.
    void SpawnTutorial(const engine::Ref<engine::SceneObject>& prefab);
    static void RetireEarlierSet();

    std::vector<engine::Ref<engine::SceneObject>> tutorialPrefabs;
    /// The set spawned last, by whichever initializer: it outlives the scene that made it.
    static inline std::vector<engine::Ref<engine::SceneObject>> _liveSet;
};

#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// Places the level's background: the backgrounds take turns, each kept for a block of
/// `changeBackgroundEvery` levels of the tuning in force, in list order and round again.
class BackgroundSpawner : public engine::Behaviour<BackgroundSpawner> {
public:
    /// Where the copy goes, in world space.
    glm::vec3 worldPos{0.0f, 0.0f, 1.0f};
    /// The backgrounds, in the order they take turns.
    std::vector<engine::Ref<engine::SceneObject>> backgroundPrefabs;

    /// Spawns the background for the running level.
    void Start() override;

    /// Spawns the background of level `level` (counted from 1) at `worldPos`, upright, as a child
    /// of this object. A block length of 0 keeps the first background for every level; an empty
    /// list spawns nothing (and says so once).
    void SetBackground(int level);

    /// Which entry `level` uses with blocks of `changeEvery` levels among `count` backgrounds.
    static int BackgroundIndex(int level, int changeEvery, int count);

private:
    bool _reportedEmpty = false;
};

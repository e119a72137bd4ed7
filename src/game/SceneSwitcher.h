#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

/// A level author's shortcut: one key moves the stored progress a level on, another a level
/// back, and the level scene plays again. Only in the editor; a built game drops it at once.
class SceneSwitcher : public engine::Behaviour<SceneSwitcher> {
public:
    SceneSwitcher() = default;
    SceneSwitcher(engine::KeyCode nextKey, engine::KeyCode previousKey) : nextKey(nextKey), previousKey(previousKey) {}

    void Awake() override;
    void Update() override;

    /// Adds `advance` to the stored levels-finished count (a negative count is stored as it is)
    /// and plays the level scene again, at whatever speed the game runs.
    void NextLevel(int32_t advance);

private:
    engine::KeyCode nextKey = engine::KeyCode::None;
    engine::KeyCode previousKey = engine::KeyCode::None;
};

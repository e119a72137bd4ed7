#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/events/Connections.h"

/// The level-2 hint pointing out the swap control. What it shows is its first child, hidden
/// until level 2 starts; then it follows the shooter at `offset` and goes at the first touch
/// after the level's first seconds. It waits unseen through level 1 (surviving the load) and
/// removes itself if the first level beyond 1 it sees is 3 or more.
class Tutorial_Switcher : public engine::Behaviour<Tutorial_Switcher> {
public:
    /// Touches before this much game time of the level are not taken as having seen the hint.
    static constexpr float DismissAfterSeconds = 3.0f;

    Tutorial_Switcher() = default;
    explicit Tutorial_Switcher(glm::vec3 offset) : offset(offset) {}

    glm::vec3 Offset() const { return offset; }
    engine::SceneObject* Container() const { return _container.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TriggerTutorial(int32_t level);

    glm::vec3 offset{0.0f};
    engine::Ref<engine::SceneObject> _container;
    bool _alreadyTriggered = false;
    engine::Connections _connections;
};

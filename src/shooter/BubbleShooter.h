#pragma once
#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

/// The launcher at the bottom of the screen. Spawned with the level under the shooter point; the
/// in-flight holder it creates parents every projectile in flight, and it having a child is the
/// one test of a shot in progress.
class BubbleShooter : public engine::Behaviour<BubbleShooter> {
public:
    static constexpr const char* ProjectilesBeingShotParentName = "ProjectilesBeingShotParent";

    void Initialize(GameManager& manager);

    engine::Transform* ProjectilesBeingShotParent() const {
        return _projectilesBeingShotParent ? &_projectilesBeingShotParent->transform() : nullptr;
    }

private:
    engine::Ref<GameManager> _manager;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::SceneObject> _projectilesBeingShotParent;
};

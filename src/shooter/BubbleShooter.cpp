#include "shooter/BubbleShooter.h"

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

void BubbleShooter::Initialize(GameManager& manager) {
    _manager = manager;
    _projectilesBeingShotParent = engine::Engine::Current().CreateObject(ProjectilesBeingShotParentName);
    _camera = engine::Camera::main();
}

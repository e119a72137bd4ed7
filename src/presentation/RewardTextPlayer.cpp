/*
 * Each destroyed source clears this transform's children and puts one new copy of the manager's
 * template under it. The subscription lasts from enable to disable, while the manager is fetched
 * once in Start and used by every later spawn.
 */
#include "presentation/RewardTextPlayer.h"

#include <vector>

#include "bubbles/BubbleFormation.h"
#include "data/PrefabsData.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void RewardTextPlayer::Awake() { _transform = &transform(); }

void RewardTextPlayer::OnEnable() {
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { SpawnRewardText(); });
}

void RewardTextPlayer::OnDisable() { _connections.Clear(); }

void RewardTextPlayer::Start() { _manager = GameManager::Instance; }

void RewardTextPlayer::SpawnRewardText() {
    if (!_manager) return;
    engine::Engine& engine = gameObject().engine();
    // The children list stays as it is until the end of the frame, so copy it before spawning.
    std::vector<engine::SceneObject*> showing;
    showing.reserve(static_cast<size_t>(_transform->childCount()));
    for (int i = 0; i < _transform->childCount(); ++i) showing.push_back(&_transform->GetChild(i)->gameObject());
    // Every child goes, whatever it is, so nothing lasting can be parented here.
    for (engine::SceneObject* old : showing) engine.Destroy(*old);
    const engine::SceneObject* prefab = _manager->Prefabs().RewardTextPrefab();
    // The old texts are already on their way out, so without a template the spot ends up empty.
    if (!prefab) return;
    engine::SceneObject& text = engine.Instantiate(*prefab, _transform);
    text.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

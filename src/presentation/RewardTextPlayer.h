#pragma once
#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Connections.h"

namespace engine {
class Transform;
}

/// The spot where praise pops up: each destroyed formation source puts a fresh reward text here,
/// replacing the one still showing.
class RewardTextPlayer : public engine::Behaviour<RewardTextPlayer> {
public:
    /// Removes the reward texts here (at the end of the frame) and puts a copy of the game's
    /// reward text template in their place. Nothing without a game manager.
    void SpawnRewardText();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Ref<GameManager> _manager;
    // This object's own transform, which lives exactly as long as this component.
    engine::Transform* _transform = nullptr;
    engine::Connections _connections;
};

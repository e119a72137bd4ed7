#pragma once
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

/// The catalogue of templates the game spawns at run time. Built once at start-up; a template a
/// build has not made yet reads as null, and whoever spawns it does nothing.
class PrefabsData {
public:
    /// The templates, in catalogue order; set by the builder.
    struct Fields {
        engine::Ref<engine::SceneObject> bubblePrefab;
        engine::Ref<engine::SceneObject> splatterPrefab;
        engine::Ref<engine::SceneObject> bubbleShooterPrefab;
        engine::Ref<engine::SceneObject> bubbleBomb;
        engine::Ref<engine::SceneObject> gameWalls;
        engine::Ref<engine::SceneObject> rewardTextPrefab;
        engine::Ref<engine::SceneObject> settingsPanelPrefab;
        engine::Ref<engine::SceneObject> fadeCanvasPrefab;
        engine::Ref<engine::SceneObject> winScreenPrefab;
        engine::Ref<engine::SceneObject> failScreenPrefab;
        engine::Ref<engine::SceneObject> buyExtraPrefab;
    };

    PrefabsData() = default;
    explicit PrefabsData(Fields fields) : _fields(std::move(fields)) {}

    engine::SceneObject* BubblePrefab() const { return _fields.bubblePrefab.Get(); }
    engine::SceneObject* SplatterPrefab() const { return _fields.splatterPrefab.Get(); }
    engine::SceneObject* BubbleShooterPrefab() const { return _fields.bubbleShooterPrefab.Get(); }
    engine::SceneObject* BubbleBomb() const { return _fields.bubbleBomb.Get(); }
    engine::SceneObject* GameWalls() const { return _fields.gameWalls.Get(); }
    engine::SceneObject* RewardTextPrefab() const { return _fields.rewardTextPrefab.Get(); }
    engine::SceneObject* SettingsPanelPrefab() const { return _fields.settingsPanelPrefab.Get(); }
    engine::SceneObject* FadeCanvasPrefab() const { return _fields.fadeCanvasPrefab.Get(); }
    engine::SceneObject* WinScreenPrefab() const { return _fields.winScreenPrefab.Get(); }
    engine::SceneObject* FailScreenPrefab() const { return _fields.failScreenPrefab.Get(); }
    engine::SceneObject* BuyExtraBubbles() const { return _fields.buyExtraPrefab.Get(); }

private:
    Fields _fields;
};

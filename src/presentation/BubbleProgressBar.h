#pragma once
#include <vector>

#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/events/Connections.h"
#include "platform/ui/Slider.h"

/// The level's progress: a bar with a marker circle for the start and one per phase, evenly
/// across it. Each phase won completes the next circle (its tween animations play) and sends the
/// bar easing toward the share of phases won. It only listens and shows.
class BubbleProgressBar : public engine::Behaviour<BubbleProgressBar> {
public:
    /// One marker circle, with the tween animations that show it completed.
    engine::Ref<engine::SceneObject> circlePrefab;
    /// The bar itself, value 0 to 1.
    engine::Ref<engine::Slider> slider;

    /// Completes the next circle and aims the bar at the share of phases won.
    void UpdateProgress();

    /// The circles not completed yet, in creation order (left to right).
    const std::vector<engine::Ref<engine::SceneObject>>& progressCircles() const { return _progressCircles; }
    /// The value the bar is easing toward.
    float desiredValue() const { return _desiredValue; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    /// The bar has no layout group to lean on: it spreads its circles over its own width, the
    /// first at the left end.
    void LayOutCircles(const std::vector<engine::SceneObject*>& circles) const;

    engine::Ref<GameManager> _gameManager;
    std::vector<engine::Ref<engine::SceneObject>> _progressCircles;
    int _initialPhasesCount = 0;
    float _desiredValue = 0.0f;
    engine::Connections _connections;
};

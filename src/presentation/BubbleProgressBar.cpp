/*
 * Turns phase wins into a moving bar. Start builds one more circle than the level has phases and
 * completes the first at once; from then on the number of circles left is the only record of
 * progress. A win, heard while the component is enabled, removes one circle and sets a new target,
 * and Update moves the slider there over the following frames.
 */
#include "presentation/BubbleProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "levels/LevelInfo.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace {
// The bar counts as arrived this close to its target and is left alone from then on.
constexpr float SETTLED = 0.01f;
// Share of the remaining distance covered per second of frame time.
constexpr float EASING_RATE = 5.0f;
}  // namespace

void BubbleProgressBar::OnEnable() {
    _connections += GameManager::OnPhaseWon.Subscribe([this] { UpdateProgress(); });
}

// The handler captures this, so it must not stay subscribed beyond the enabled time.
void BubbleProgressBar::OnDisable() { _connections.Clear(); }

void BubbleProgressBar::Start() {
    engine::Engine& engine = gameObject().engine();
    _gameManager = engine.FindObjectOfType<GameManager>();
    if (!_gameManager) {
        engine::Log::Error("BubbleProgressBar on \"" + gameObject().name + "\": no GameManager in the scene");
        return;
    }
    _initialPhasesCount = static_cast<int>(_gameManager->Level().PhasesPrefabs().size());
    // The asset loader refuses levels without phases; a bar over none would divide by zero.
    if (_initialPhasesCount <= 0)
        engine::Log::Error("BubbleProgressBar: level " + std::to_string(_gameManager->Level().LevelAsInt) +
                           " has no phases");

    std::vector<engine::SceneObject*> made;
    if (circlePrefab) {
        const glm::vec3 at = transform().position();
        for (int i = 0; i <= _initialPhasesCount; ++i) {
            engine::SceneObject& circle =
                engine.Instantiate(*circlePrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
            made.push_back(&circle);
            _progressCircles.emplace_back(circle);
        }
    } else {
        engine::Log::Error("BubbleProgressBar on \"" + gameObject().name + "\": no circlePrefab");
    }
    LayOutCircles(made);
    if (slider) slider->SetValue(0.0f);
    // Uses up the start circle: with 4 phases, 5 circles become 4 and the target is (4 - 4) / 4 =
    // 0.
    UpdateProgress();
}

void BubbleProgressBar::LayOutCircles(const std::vector<engine::SceneObject*>& circles) const {
    // For 5 circles the anchors are 0, 0.25, 0.5, 0.75 and 1, matching the bar's targets; a lone
    // circle divides by 1, not 0.
    const float gaps = static_cast<float>(circles.size() > 1 ? circles.size() - 1 : 1);
    for (size_t i = 0; i < circles.size(); ++i) {
        auto* rect = circles[i]->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        rect->anchorMin = rect->anchorMax = {static_cast<float>(i) / gaps, 0.5f};
        rect->anchoredPosition = {0.0f, 0.0f};
    }
}

void BubbleProgressBar::UpdateProgress() {
    if (!_progressCircles.empty()) {
        if (engine::SceneObject* circle = _progressCircles.front().Get()) engine::Tween::PlayAll(*circle);
        // Erased even when the reference gives null, since the target is worked out from the
        // count.
        _progressCircles.erase(_progressCircles.begin());
    }
    const int n = _initialPhasesCount;
    const int left = static_cast<int>(_progressCircles.size());
    _desiredValue = n > 0 ? static_cast<float>(n - left) / static_cast<float>(n) : 0.0f;
}

void BubbleProgressBar::Update() {
    if (!slider) return;
    const float value = slider->value();
    if (std::abs(value - _desiredValue) < SETTLED) return;
    // Capped at 1 so a long frame cannot overshoot: 0.3 s would give 1.5.
    const float step = std::clamp(EASING_RATE * engine::Time::deltaTime(), 0.0f, 1.0f);
    slider->SetValue(std::lerp(value, _desiredValue, step));
}

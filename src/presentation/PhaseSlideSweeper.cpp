#include "presentation/PhaseSlideSweeper.h"

#include "bubbles/BubbleFormationStar.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "presentation/BubbleSplatter.h"

void PhaseSlideSweeper::OnEnable() {
    // Raised as the remaining phases start to slide (and once when the opening glide ends, when
    // there is nothing to clear yet).
    _connections += GameManager::OnPhaseStarted.Subscribe([this] { Sweep(); });
}

void PhaseSlideSweeper::OnDisable() { _connections.Clear(); }

void PhaseSlideSweeper::Sweep() {
    engine::Engine& engine = gameObject().engine();
    for (BubbleSplatter* decal : engine.FindObjectsOfType<BubbleSplatter>()) {
        engine::SceneObject& object = decal->gameObject();
        if (object.IsPendingDestroy()) continue;
        engine::Tween::FadeAll(object, 0.0f, SweepSeconds);
        engine.Destroy(object, SweepSeconds);
    }
    // The star's own animation sets its alpha every frame, so it shrinks away instead.
    for (BubbleFormationStar* star : engine.FindObjectsOfType<BubbleFormationStar>()) {
        engine::SceneObject& object = star->gameObject();
        if (!star->Spent() || object.IsPendingDestroy()) continue;
        engine::Tween::ScaleTo(object.transform(), glm::vec3(0.0f), SweepSeconds);
        engine.Destroy(object, SweepSeconds);
    }
}

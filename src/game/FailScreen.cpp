#include "game/FailScreen.h"

#include "game/GameManager.h"
#include "game/LevelReload.h"

void FailScreen::Start() {
    const GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    auto [progress, hint] = Lines(manager->PhasesCleared(), manager->PhaseCount());
    if (progressTextMesh) progressTextMesh->text = std::move(progress);
    if (hintTextMesh) hintTextMesh->text = std::move(hint);
}

std::pair<std::string, std::string> FailScreen::Lines(size_t cleared, size_t phases) {
    // One phase short is as close as a loss gets; on a level of one phase that is every loss.
    const bool close = cleared + 1 >= phases;
    if (phases <= 1) return {"So close!", "Give it another go."};
    std::string progress = std::to_string(cleared) + " of " + std::to_string(phases) + " phases cleared";
    return {std::move(progress), close ? "So close! Give it another go." : "Give it another go."};
}

void FailScreen::TryAgainPressed() { LevelReload::Reload(); }

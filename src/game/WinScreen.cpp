#include "game/WinScreen.h"

#include <string>

#include "game/GameManager.h"
#include "game/LevelReload.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"

void WinScreen::Start() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    if (currencyTextMesh) currencyTextMesh->text = std::to_string(manager->CurrencyEarnedThisLevel()) + " Gems Earned";
    const BubbleShooter* shooter = manager->Shooter();
    const BubbleMagazine* magazine = shooter ? shooter->Magazine() : nullptr;
    if (bubblesRemainingTextMesh && magazine)
        bubblesRemainingTextMesh->text = std::to_string(magazine->Count()) + " Bubbles Left";
}

void WinScreen::TryAgainPressed() { LevelReload::Reload(); }

void WinScreen::NextPressed() { LevelReload::Reload(); }

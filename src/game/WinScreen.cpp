#include "game/WinScreen.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "game/LevelReload.h"
#include "levels/LevelInfo.h"
#include "levels/LevelsData.h"
#include "platform/core/Time.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleShooter.h"

void WinScreen::Start() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    _earned = manager->CurrencyEarnedThisLevel();
    const auto& win = manager->LastWin();
    if (win) {
        _shotsLeft = win->shotsLeft;
        _bonusGems = win->bonusGems;
    } else {
        // Shown without a win (a tool, a picture): the shots as they stand, nothing to count.
        const BubbleShooter* shooter = manager->Shooter();
        const BubbleMagazine* magazine = shooter ? shooter->Magazine() : nullptr;
        _shotsLeft = _shown = magazine ? magazine->Count() : 0;
    }
    const uint32_t earnedStars = win ? win->stars : static_cast<uint32_t>(stars.size());
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i] && i >= earnedStars) stars[i]->color = unearnedStarColor;
    if (summaryTextMesh && win) summaryTextMesh->text = Summary(win->shotsLeft, win->stars, win->previousBestStars);
    ShowCount(_shown);
}

void WinScreen::Update() {
    if (Counted()) return;
    _counting += engine::Time::deltaTime();
    const float step = std::min(CountStep, CountLongest / static_cast<float>(_shotsLeft));
    const float counted = std::floor((_counting - CountDelay) / step) + 1.0f;
    if (counted <= 0.0f) return;
    const auto turned = static_cast<uint32_t>(std::min(counted, static_cast<float>(_shotsLeft)));
    if (turned != _shown) ShowCount(turned);
}

void WinScreen::ShowCount(uint32_t turned) {
    _shown = turned;
    // The last shot brings in exactly the bonus the win paid, whatever rounding it was saturated by.
    const uint64_t bonus = turned == _shotsLeft ? _bonusGems : uint64_t{_bonusGems} * turned / std::max(_shotsLeft, 1u);
    if (currencyTextMesh) currencyTextMesh->text = std::to_string(_earned + bonus) + " Gems Earned";
    if (bubblesRemainingTextMesh)
        bubblesRemainingTextMesh->text = std::to_string(_shotsLeft - turned) + " Bubbles Left";
}

std::string WinScreen::Summary(uint32_t shotsLeft, uint32_t stars, int32_t previousBestStars) {
    const bool newBest = previousBestStars > 0 && static_cast<int32_t>(stars) > previousBestStars;
    std::string line = newBest ? "New best! " : "Cleared ";
    if (shotsLeft == 0) return line + (newBest ? "On the last shot" : "with the last shot!");
    return line + (newBest ? "" : "with ") + std::to_string(shotsLeft) + (shotsLeft == 1 ? " shot" : " shots") +
           " to spare";
}

void WinScreen::TryAgainPressed() {
    // The won level once more; the progress stays where the win put it.
    if (GameManager* manager = GameManager::Instance.Get()) manager->Levels().ReplayLevel(manager->Level().LevelAsInt);
    LevelReload::Reload();
}

void WinScreen::NextPressed() {
    if (GameManager* manager = GameManager::Instance.Get()) manager->Levels().PlayProgress();
    LevelReload::Reload();
}

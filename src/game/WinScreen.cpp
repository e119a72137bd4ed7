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
    if (summaryTextMesh && win) summaryTextMesh->text = Summary(*win);
    ShowCount(_shown);
}

void WinScreen::Update() {
    if (Counted()) return;
    _counting += engine::Time::deltaTime();
    const float step = std::min(CountStep, CountLongest / static_cast<float>(_shotsLeft));
    const float counted = std::floor((_counting - CountDelay) / step) + 1.0f;
    if (counted <= 0.0f) return;
    const auto turned = static_cast<uint32_t>(std::min(counted, static_cast<float>(_shotsLeft)));
    _counted = turned == _shotsLeft;
    if (turned != _shown) ShowCount(turned);
}

void WinScreen::ShowCount(uint32_t turned) {
    _shown = turned;
    // Shot by shot in proportion; the last shows exactly the bonus the win paid.
    const uint64_t bonus = turned == _shotsLeft ? _bonusGems : uint64_t{_bonusGems} * turned / std::max(_shotsLeft, 1u);
    if (currencyTextMesh) currencyTextMesh->text = std::to_string(_earned + bonus) + " Gems Earned";
    if (!bubblesRemainingTextMesh) return;
    // Once every shot is in, the row says what they were worth.
    const bool paid = _counted && turned == _shotsLeft && _bonusGems > 0;
    if (shotsIcon) shotsIcon->SetActive(!paid);
    if (bonusIcon) bonusIcon->SetActive(paid);
    bubblesRemainingTextMesh->text =
        paid ? "+" + std::to_string(_bonusGems) + " Bonus Gems" : std::to_string(_shotsLeft - turned) + " Bubbles Left";
}

std::string WinScreen::Summary(const GameManager::WinResult& win) {
    // Bought shots earn no stars, so "to spare" would promise what the stars do not show.
    if (win.withBoughtShots) return "Cleared with extra shots";
    const bool newBest = win.previousBestStars > 0 && static_cast<int32_t>(win.stars) > win.previousBestStars;
    const uint32_t left = win.shotsLeft;
    if (left == 0) return newBest ? "New best! On the last shot" : "Cleared with the last shot!";
    const std::string spare = std::to_string(left) + (left == 1 ? " shot" : " shots") + " to spare";
    return newBest ? "New best! " + spare : "Cleared with " + spare;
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

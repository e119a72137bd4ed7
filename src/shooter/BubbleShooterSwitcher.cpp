#include "shooter/BubbleShooterSwitcher.h"

#include "game/GameManager.h"

void BubbleShooterSwitcher::TryGetParent() {
    if (!parentShooter) parentShooter = GetComponentInParent<BubbleShooter>();
}

void BubbleShooterSwitcher::Start() {
    // With one loaded projectile there is nothing to swap.
    if (GameManager::Instance && GameManager::Instance->Config().BubbleQueueSize() <= 1)
        gameObject().SetActive(false);
}

void BubbleShooterSwitcher::OnPointerDown() {
    if (parentShooter && parentShooter->Magazine()) parentShooter->Magazine()->SwitchProjectile();
}

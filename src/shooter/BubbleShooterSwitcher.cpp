/*
 * Forwards a press to the magazine of its shooter, which is looked up through the parents on
 * waking unless one was passed in, and deactivates its object when there is nothing to swap.
 */
#include "shooter/BubbleShooterSwitcher.h"

#include "bubbles/IBubbleBoard.h"
#include "data/ConfigData.h"

void BubbleShooterSwitcher::TryGetParent() {
    if (!parentShooter) parentShooter = GetComponentInParent<BubbleShooter>();
}

void BubbleShooterSwitcher::Start() {
    // With one loaded projectile there is nothing to swap.
    if (IBubbleBoard::Current && IBubbleBoard::Current->Config().BubbleQueueSize() <= 1) gameObject().SetActive(false);
}

void BubbleShooterSwitcher::OnPointerDown() {
    if (parentShooter && parentShooter->Magazine()) parentShooter->Magazine()->SwitchProjectile();
}

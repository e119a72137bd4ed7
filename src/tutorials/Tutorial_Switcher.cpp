/*
 * Shows a hint that follows the shooter until the player presses something. A level start event
 * sets a flag, and destroys the object if level 2 was passed over; Update does nothing until that
 * flag is set, then reveals the child that Awake hid.
 */
#include "tutorials/Tutorial_Switcher.h"

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "shooter/BubbleShooter.h"

void Tutorial_Switcher::Awake() {
    if (transform().childCount() == 0) return;
    _container = transform().GetChild(0)->gameObject();
    _container->SetActive(false);
}

void Tutorial_Switcher::OnEnable() {
    _connections += GameManager::OnLevelStarted.Subscribe([this](int32_t level) { TriggerTutorial(level); });
}

void Tutorial_Switcher::OnDisable() { _connections.Clear(); }

void Tutorial_Switcher::TriggerTutorial(int32_t level) {
    if (level < 2 || _alreadyTriggered) return;
    _alreadyTriggered = true;
    if (level != 2) gameObject().engine().Destroy(gameObject());
}

void Tutorial_Switcher::Update() {
    if (!_alreadyTriggered) return;
    if (_container) _container->SetActive(true);
    GameManager* manager = GameManager::Instance.Get();
    if (BubbleShooter* shooter = manager ? manager->Shooter() : nullptr)
        transform().SetPosition(shooter->transform().position() + offset);
    const bool held = engine::Input::anyKey() || engine::Input::GetMouseButton(0);
    // The press need not be new: one held since second 2 dismisses the hint once 3 seconds have
    // passed.
    if (engine::Time::timeSinceLevelLoad() > DismissAfterSeconds && held) gameObject().engine().Destroy(gameObject());
}

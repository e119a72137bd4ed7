#pragma once
#include <utility>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shooter/BubbleShooter.h"

/// The swap control: a press on its collider reverses the loaded projectiles. It is hidden when
/// the tuning loads only one.
class BubbleShooterSwitcher : public engine::Behaviour<BubbleShooterSwitcher> {
public:
    BubbleShooterSwitcher() = default;
    explicit BubbleShooterSwitcher(engine::Ref<BubbleShooter> parentShooter)
        : parentShooter(std::move(parentShooter)) {}

    void Awake() override { TryGetParent(); }
    void Start() override;
    void OnPointerDown() override;

private:
    void TryGetParent();

    engine::Ref<BubbleShooter> parentShooter;
};

#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiEvent.h"

/// Relays a press on its object's collider to the calls the scene set up in `onPointerDown`.
/// The calls are copied with the object, like a button's.
class CustomTriggerEvent : public engine::Behaviour<CustomTriggerEvent> {
public:
    engine::UiEvent<> onPointerDown;

    /// Runs the calls, in the order added; none set up, nothing happens.
    void OnPointerDown() override;
};

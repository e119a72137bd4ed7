#include "bubbles/BubbleColorPicker.h"

#include "platform/core/Engine.h"

void BubbleColorPicker::Awake() {
    // Templates never wake, so they keep their picker; a live bubble needs it only while the level
    // is coloured, in the frame it was spawned.
    engine::Destroy(*this);
}

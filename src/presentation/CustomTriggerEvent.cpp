/*
 * Forwards a pointer press to the calls held in onPointerDown.
 */
#include "presentation/CustomTriggerEvent.h"

void CustomTriggerEvent::OnPointerDown() { onPointerDown.Invoke(); }

/*
 * Scales each turn by the frame's time: 90 degrees at speed 2 makes 180 a second at any frame
 * rate.
 */
#include "presentation/Rotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Varnok::Visual {

void Rotate::Update() { transform().Rotate(eulerAngles * speed * engine::Time::deltaTime()); }

}  // namespace Varnok::Visual

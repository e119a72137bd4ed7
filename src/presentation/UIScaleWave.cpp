#include "presentation/UIScaleWave.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Varnok::Visual {

void UIScaleWave::Awake() { _initialScale = transform().localScale(); }

void UIScaleWave::Update() {
    const float s = 1.0f + _amount * std::sin(engine::Time::realtimeSinceStartup() * _speed);
    transform().SetLocalScale(glm::vec3(s));
}

void UIScaleWave::OnDisable() { transform().SetLocalScale(_initialScale); }

}  // namespace Varnok::Visual

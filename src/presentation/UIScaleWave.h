#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Varnok::Visual {

/// A gentle pulse for a screen element that asks to be pressed: the scale swings around 1 (not
/// around the element's own scale) on real time, so it keeps going while the game is paused.
/// The element gets its own scale back when the pulse is disabled.
class UIScaleWave : public engine::Behaviour<UIScaleWave> {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float _speed = 5.0f;    ///< radians per second
    float _amount = 0.05f;  ///< depth of the swing, relative to 1
    glm::vec3 _initialScale{1.0f};
    double _phase = 0.0;  ///< radians, within one turn
    bool _phaseKnown = false;
};

}  // namespace Varnok::Visual

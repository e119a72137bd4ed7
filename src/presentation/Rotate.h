#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace Varnok::Visual {

/// Spins its object steadily about its own axes.
class Rotate : public engine::Behaviour<Rotate> {
public:
    /// Multiplies `eulerAngles`; 0 holds the object still.
    float speed = 0.0f;
    /// Degrees per second about the local x, y and z axes, per unit of `speed`.
    glm::vec3 eulerAngles{0.0f};

    void Update() override;
};

}  // namespace Varnok::Visual

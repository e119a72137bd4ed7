/*
 * Looks properties up with find, not operator[], so reading an unset id adds no entry and HasFloat
 * stays false.
 */
#include "platform/render/Material.h"

namespace engine {

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

glm::vec4 Material::GetVector(int id) const {
    auto it = _vectors.find(id);
    return it == _vectors.end() ? glm::vec4(0.0f) : it->second;
}

}  // namespace engine

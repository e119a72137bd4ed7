#pragma once
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace engine {

/// The look of one renderer: a colour, a gloss (0 matte .. 1 glossy) and named shader
/// properties. Each MeshRenderer owns its own instance, so setting a property on one bubble never
/// changes another. Properties are keyed by an id from PropertyToID; reading one that was never set
/// gives 0 (or the zero vector).
class Material {
public:
    Color color = Color::White();
    float gloss = 1.0f;

    /// A stable 32-bit hash of a property name (FNV-1a); compute once into a class-wide `s_Name`.
    static constexpr int PropertyToID(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
        return static_cast<int>(hash);
    }

    void SetFloat(int id, float value) { _floats[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    bool HasFloat(int id) const { return _floats.count(id) != 0; }

    void SetVector(int id, const glm::vec4& value) { _vectors[id] = value; }
    void SetVector(std::string_view name, const glm::vec4& value) { SetVector(PropertyToID(name), value); }
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }
    bool HasVector(int id) const { return _vectors.count(id) != 0; }

private:
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, glm::vec4> _vectors;
};

}  // namespace engine

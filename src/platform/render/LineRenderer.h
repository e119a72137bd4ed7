#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/MeshData.h"
#include "platform/render/Renderer.h"

namespace engine {

/// A polyline through points (world space unless useWorldSpace is off, then in the object's
/// local space), its width and colour blended from start to end along its length, with round
/// joins and ends. Fewer than two points draw nothing.
class LineRenderer : public Behaviour<LineRenderer, Renderer> {
public:
    float startWidth = 0.1f;  ///< world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    bool roundJoins = true;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows (new points at the origin) or shrinks the point list.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions) { _positions = positions; }
    const std::vector<glm::vec3>& positions() const { return _positions; }
    /// Both widths at once.
    void SetWidth(float width) { startWidth = endWidth = width; }

    float GetAlpha() const override { return startColor.a; }
    /// Fades both ends, keeping the ratio of their alphas.
    void SetAlpha(float alpha) override;
    void Render(Graphics& graphics, const Camera& camera) override;

private:
    std::vector<glm::vec3> _positions;
    MeshData _scratch;  // rebuilt every frame in screen space
};

}  // namespace engine

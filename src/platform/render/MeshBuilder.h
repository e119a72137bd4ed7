#pragma once
#include <functional>
#include <vector>

#include "platform/render/MeshData.h"

namespace engine {

/// Appends anti-aliased shapes to a MeshData in local space. Every filled outline gets a feather
/// ring (alpha 0, pushed one pixel outward at draw time), so edges stay smooth at any scale.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& out) : _out(out) {}

    /// One step of a radial profile: at fraction `t` of the radius (0 centre, 1 edge) the shape has
    /// this colour and white mix.
    struct Ring {
        float t;
        Color color;
        float white = 0.0f;
    };
    /// An ellipse with radii `radii`, turned by `angle` radians, shaded by concentric rings. The
    /// centre of the shading starts at `centre + focus` and slides to the outline's centre, which
    /// gives an off-centre (lit from one side) gradient.
    void RadialDisc(glm::vec2 centre, glm::vec2 radii, float angle, const std::vector<Ring>& rings, int segments,
                    glm::vec2 focus = {0.0f, 0.0f}, bool feather = true);

    /// Colour and white mix at a local point, for shapes shaded by position.
    using Shade = std::function<MeshVertex(glm::vec2)>;
    /// A polygon that every ray from `centre` crosses once (convex or star-shaped), as a fan.
    /// The outline runs counter-clockwise.
    void Polygon(glm::vec2 centre, const std::vector<glm::vec2>& outline, const Shade& shade, bool feather = true);
    void RoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Shade& shade, bool feather = true);
    /// A segment with round ends (a stadium) of the given radius.
    void Capsule(glm::vec2 a, glm::vec2 b, float radius, const Shade& shade, bool feather = true);

    static Shade Flat(const Color& color, float white = 0.0f);
    /// Linear in y from `bottom` at y0 to `top` at y1.
    static Shade Vertical(float y0, const Color& bottom, float y1, const Color& top);

    static std::vector<glm::vec2> RoundedRectOutline(glm::vec2 min, glm::vec2 max, float radius, int cornerSegments);
    /// Adds alpha-0 copies of a closed outline's vertices `first .. first+count-1`, pushed outward.
    void FeatherClosed(int first, int count);

    MeshData& data() { return _out; }

private:
    int Add(const MeshVertex& v);
    void Triangle(int a, int b, int c);

    MeshData& _out;
};

}  // namespace engine

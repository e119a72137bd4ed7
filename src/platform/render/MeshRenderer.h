#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

/// Draws a procedural mesh with its own material instance (copied with the object, never
/// shared). The liquid kind reads its material each frame: "_FillAmount" as a vector (fill =
/// -y, as the liquid behaviour writes it) or as a float 0..1 (0.8 when neither is set), and the
/// surface tilt from "_WobbleX" (about 3 degrees per unit, at most 40) and "_WobbleZ". Draw a
/// bubble's liquid below its glass (a lower sortingOrder): the glass is see-through.
///
/// Glass and liquid are lit and levelled in the world: they move and scale with their object but
/// never turn with it, so a swinging formation keeps every highlight at the top left and every
/// liquid level (the wobble tilts it). That also lets both be drawn from pictures baked per
/// colour and size (see Graphics::MeshTexture), copied upright.
class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
public:
    static inline const int s_FillAmount = Material::PropertyToID("_FillAmount");
    static inline const int s_WobbleX = Material::PropertyToID("_WobbleX");
    static inline const int s_WobbleZ = Material::PropertyToID("_WobbleZ");

    Mesh mesh;
    Material material;

    /// The liquid's fill level in use, 0..1.
    float LiquidFill() const;

    float GetAlpha() const override { return material.color.a; }
    void SetAlpha(float alpha) override { material.color.a = alpha; }
    void Render(Graphics& graphics, const Camera& camera) override;
    /// The mesh's shape and the material's colour, gloss, fill and wobble: all Render reads.
    uint64_t StillLook() const override;

private:
    /// Draws the cached mesh `shape` through a texture baked at its size on screen; false when
    /// it is too big or too small for that (draw the triangles then).
    template <class Build>
    bool DrawBaked(Graphics& graphics, const glm::mat4& scaled, uint64_t shape, float extent, const Build& build);
};

}  // namespace engine

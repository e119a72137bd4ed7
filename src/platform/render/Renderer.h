#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Tintable.h"

namespace engine {

class Camera;
class Graphics;

/// Base of the world renderers. While enabled on an active object a renderer is drawn every
/// frame at the render stage, ordered by (sortingLayer, sortingOrder, farther z first, creation
/// order). Renderers draw at `transform().renderMatrix()`, so interpolated bodies move smoothly.
class Renderer : public Component, public Tintable {
public:
    Renderer() = default;
    Renderer(const Renderer& other)
        : Component(other),
          Tintable(other),
          sortingLayer(other.sortingLayer),
          sortingOrder(other.sortingOrder),
          still(other.still) {}

    int sortingLayer = 0;  ///< coarse order; higher layers draw on top
    int sortingOrder = 0;  ///< order within a layer; higher draws on top
    /// For pieces that change seldom (a backdrop): Graphics draws a run of still renderers that
    /// follow each other in the drawing order once into a picture of the output's size and copies
    /// that every frame. The picture is drawn again when one of them moves on screen, changes its
    /// StillLook, joins or leaves the run, or the output or the camera changes; so a still renderer
    /// that changes every frame costs more than a plain one.
    bool still = false;

    /// What besides its place on screen makes a still renderer's picture (its sprite, its colour),
    /// folded into one number: the picture is drawn again when it changes, and a renderer made
    /// again with the same look in the same place (a scene loaded again) reuses the picture, so the
    /// look must cover all it draws. A renderer that does not say (0) is drawn again only when it
    /// moves, joins or leaves, and never shares a picture with another.
    virtual uint64_t StillLook() const { return 0; }

    /// Draws with `camera`; called by Graphics during the render stage only.
    virtual void Render(Graphics& graphics, const Camera& camera) = 0;

    /// Creation order among renderers (the last sort key).
    uint64_t creationSerial() const { return _serial; }

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Graphics;
    uint64_t _serial = 0;
    size_t _registryIndex = SIZE_MAX;
};

}  // namespace engine

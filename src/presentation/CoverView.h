#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

/// Keeps a backdrop covering the main camera's whole view on any screen shape: scales its object
/// uniformly so a `size` rectangle centred on it (and scaled by its parents) reaches every edge of
/// the output, and never below its template's scale of 1 (a 9:16 screen or a landscape one, where
/// the backdrop already covers, shows it as drawn). Refitted when the output's size changes.
/// Expects to ride with the camera (a backdrop under it), so the fit made once holds wherever the
/// camera goes.
class CoverView : public engine::Behaviour<CoverView> {
public:
    /// The backdrop's size at scale 1, in world units.
    glm::vec2 size{1.0f, 1.0f};

    void Start() override;
    void LateUpdate() override;

    /// The uniform scale that makes `size` cover a view of `view` world units, at least 1.
    static float CoverScale(glm::vec2 size, glm::vec2 view);

private:
    void Fit();
    engine::Ref<engine::Camera> _camera;
    glm::ivec2 _fittedFor{0};
};

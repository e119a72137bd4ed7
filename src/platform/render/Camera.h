#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

namespace engine {

/// An orthographic camera looking along its +z (a smaller world z is nearer). Screen points are
/// pixels with (0, 0) at the bottom left of the output; the z of a screen point is the distance
/// in front of the camera. The camera's own scale is ignored.
class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5.0f;  ///< half the view height, in world units
    /// When above 0, the view is fitted to the output's play column (Graphics::playColumn) instead:
    /// this many world units span the column's width, the camera's position is at the column's
    /// middle, and the view reaches on past the column to the output's edges. So the world keeps
    /// its size against the column on every screen shape, and `orthographicSize` is not used.
    float columnWidth = 0.0f;
    Color backgroundColor = Color::FromHex(0x1b2a4a);
    float depth = 0.0f;  ///< cameras draw in increasing depth; the first clears the frame

    /// The enabled camera on an object named "Main Camera"; failing that, the first enabled camera.
    /// Null when there is none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// World to screen pixels (x, y) with the distance in z, as one matrix. Worked out again only
    /// when the camera's pose, its size or fit, or the output has changed since the last call: a
    /// frame's many conversions (every bubble's liquid asks) share one inverse.
    glm::mat4 worldToScreenMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// What the conversions depend on, and the matrices worked out from it.
    struct View {
        uint64_t poseVersion = 0;
        float pixelsPerUnit = 0.0f;
        glm::vec2 centre{0.0f};  // the output pixel the camera's position is drawn at
        glm::mat4 pose{1.0f};
        glm::mat4 worldToScreen{1.0f};
    };
    /// The view as it stands now, worked out again when something it depends on has changed.
    const View& CurrentView() const;

    mutable View _view;
    mutable bool _viewKnown = false;
};

}  // namespace engine

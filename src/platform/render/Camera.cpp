/*
 * Converts points between world units, screen pixels and viewport fractions for an orthographic
 * camera. The conversions rest on CurrentView, which caches the pose and the world-to-screen
 * matrix in mutable members; the viewport methods wrap the screen ones. Enabling and disabling
 * register the camera with the Graphics service, which also supplies the screen size, the play
 * column and the main camera.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace engine {

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    auto* graphics = Engine::Current().FindService<Graphics>();
    return graphics ? graphics->mainCamera() : nullptr;
}

int Camera::pixelWidth() const { return gameObject().engine().Service<Graphics>().screenSize().x; }
int Camera::pixelHeight() const { return gameObject().engine().Service<Graphics>().screenSize().y; }
float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

const Camera::View& Camera::CurrentView() const {
    const Graphics& graphics = gameObject().engine().Service<Graphics>();
    float pixelsPerUnit = 1.0f;
    glm::vec2 centre{0.0f};
    if (columnWidth > 0.0f) {
        const PlayColumn::Rect column = graphics.playColumn();
        // A column 1080 pixels wide with columnWidth 9 gives 120 pixels per unit.
        pixelsPerUnit = column.size.x / columnWidth;
        centre = column.centre();
    } else {
        const glm::ivec2 screen = graphics.screenSize();
        // A screen 1920 pixels high with orthographicSize 5 gives 1920 / 10 = 192. A size of 0 or
        // less keeps the scale at 1 instead of dividing by it.
        if (orthographicSize > 0.0f) pixelsPerUnit = float(screen.y) / (2.0f * orthographicSize);
        centre = 0.5f * glm::vec2(screen);
    }
    const uint64_t poseVersion = transform().worldVersion();
    // Changes of size, fit or output are noticed through the scale and centre they produce. A new
    // input to the matrices must be compared here too, or a stale view is returned.
    if (_viewKnown && poseVersion == _view.poseVersion && pixelsPerUnit == _view.pixelsPerUnit &&
        centre == _view.centre)
        return _view;

    _view.poseVersion = poseVersion;
    _view.pixelsPerUnit = pixelsPerUnit;
    _view.centre = centre;
    _view.pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    glm::mat4 toScreen(1.0f);
    // glm indexes by column, so toScreen[3] is the translation. The z axis keeps a scale of 1,
    // which leaves depth in world units.
    toScreen[0][0] = pixelsPerUnit;
    toScreen[1][1] = pixelsPerUnit;
    toScreen[3][0] = centre.x;
    toScreen[3][1] = centre.y;
    _view.worldToScreen = toScreen * glm::inverse(_view.pose);
    _viewKnown = true;
    return _view;
}

glm::mat4 Camera::worldToScreenMatrix() const { return CurrentView().worldToScreen; }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return glm::vec3(worldToScreenMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const View& view = CurrentView();
    // Undoes the scale and centre by hand, then applies the pose, so no second inverse is needed.
    // With centre x 540 and 120 pixels per unit, pixel 780 lies 2 units to the camera's right.
    const glm::vec3 viewPoint((screen.x - view.centre.x) / view.pixelsPerUnit,
                              (screen.y - view.centre.y) / view.pixelsPerUnit, screen.z);
    return glm::vec3(view.pose * glm::vec4(viewPoint, 1.0f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 screen = WorldToScreenPoint(world);
    // At least 1, so an output of zero size does not divide by zero.
    const float w = float(std::max(1, pixelWidth())), h = float(std::max(1, pixelHeight()));
    return {screen.x / w, screen.y / h, screen.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    return ScreenToWorldPoint({viewport.x * float(pixelWidth()), viewport.y * float(pixelHeight()), viewport.z});
}

void Camera::OnEnable() { gameObject().engine().Service<Graphics>().Register(*this); }

void Camera::OnDisable() {
    if (auto* graphics = gameObject().engine().FindService<Graphics>()) graphics->Unregister(*this);
}

}  // namespace engine

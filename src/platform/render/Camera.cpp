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

glm::mat4 Camera::Pose() const {
    return glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
}

float Camera::PixelsPerUnit() const {
    if (columnWidth > 0.0f) return gameObject().engine().Service<Graphics>().playColumn().size.x / columnWidth;
    return orthographicSize > 0.0f ? float(pixelHeight()) / (2.0f * orthographicSize) : 1.0f;
}

glm::vec2 Camera::CentrePixel() const {
    if (columnWidth > 0.0f) return gameObject().engine().Service<Graphics>().playColumn().centre();
    return 0.5f * glm::vec2(float(pixelWidth()), float(pixelHeight()));
}

glm::mat4 Camera::worldToScreenMatrix() const {
    const float s = PixelsPerUnit();
    glm::mat4 toScreen(1.0f);
    toScreen[0][0] = s;
    toScreen[1][1] = s;
    const glm::vec2 centre = CentrePixel();
    toScreen[3][0] = centre.x;
    toScreen[3][1] = centre.y;
    return toScreen * glm::inverse(Pose());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return glm::vec3(worldToScreenMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float s = PixelsPerUnit();
    const glm::vec2 centre = CentrePixel();
    const glm::vec3 view((screen.x - centre.x) / s, (screen.y - centre.y) / s, screen.z);
    return glm::vec3(Pose() * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 screen = WorldToScreenPoint(world);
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

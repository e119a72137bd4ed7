#include "presentation/CoverView.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

float CoverView::CoverScale(glm::vec2 size, glm::vec2 view) {
    if (size.x <= 0.0f || size.y <= 0.0f) return 1.0f;
    return std::max({1.0f, view.x / size.x, view.y / size.y});
}

void CoverView::Start() {
    _camera = engine::Camera::main();
    Fit();
}

void CoverView::LateUpdate() {
    if (glm::ivec2(engine::Screen::width(), engine::Screen::height()) != _fittedFor) Fit();
}

void CoverView::Fit() {
    _fittedFor = {engine::Screen::width(), engine::Screen::height()};
    if (!_camera) return;
    const glm::vec3 a = _camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 b = _camera->ScreenToWorldPoint({float(_fittedFor.x), float(_fittedFor.y), 0.0f});
    // Twice the farther reach from the backdrop's middle each way, as the column, and with it
    // the camera, may sit off the output's middle (unequal safe insets).
    const glm::vec3 middle = transform().position();
    const glm::vec2 reach = glm::max(glm::abs(glm::vec2(a - middle)), glm::abs(glm::vec2(b - middle)));
    // The backdrop's own scale comes on top of whatever its parents give it (the spawner fits the
    // backdrop to the level's zoom), so the size it has to cover with is the one they leave it.
    const engine::Transform* parent = transform().parent();
    const glm::vec2 inherited = parent ? glm::vec2(parent->lossyScale()) : glm::vec2(1.0f);
    const float scale = CoverScale(size * inherited, 2.0f * reach);
    transform().SetLocalScale({scale, scale, 1.0f});
}

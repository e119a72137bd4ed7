#include "shooter/Walls.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/render/Screen.h"

namespace {

glm::ivec2 ScreenSize() { return {engine::Screen::width(), engine::Screen::height()}; }

}  // namespace

void Walls::Awake() {
    _cam = engine::Camera::main();
    _transform = &transform();
    if (!_cam) {
        // Nothing to fit to: the walls stay where the template put them rather than crash the level.
        engine::Log::Error("Walls on '" + gameObject().name + "': the scene has no main camera to fit the walls to");
        return;
    }
    _camTransf = &_cam->gameObject();
    _lastScreenSize = ScreenSize();
    AdjustWalls();
}

void Walls::LateUpdate() {
    if (!_cam || !_camTransf) return;
    const glm::vec3 camera = _camTransf->transform().position();
    _transform->SetPosition({camera.x, camera.y, _transform->position().z});
    const glm::ivec2 size = ScreenSize();
    if (size != _lastScreenSize) {
        AdjustWalls();
        _lastScreenSize = size;
    }
}

void Walls::AdjustWalls() {
    const glm::ivec2 size = ScreenSize();
    const glm::vec3 a = _cam->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 b = _cam->ScreenToWorldPoint({float(size.x), float(size.y), 0.0f});

    // A resize can come while the camera glides down the stack at level start: the walls are laid
    // around the camera where it stands, with the root on it, so the offsets the root carries
    // along afterwards are offsets from the view's middle.
    const glm::vec3 camera = _camTransf->transform().position();
    _transform->SetPosition({camera.x, camera.y, _transform->position().z});
    left->transform().SetPosition({a.x, camera.y, 0.0f});
    bottom->transform().SetPosition({camera.x, a.y, 0.0f});
    right->transform().SetPosition({b.x, camera.y, 0.0f});
    top->transform().SetPosition({camera.x, b.y, 0.0f});

    // Top and bottom stop 0.25 short of each side, where the side walls take over.
    const glm::vec3 across(std::abs(a.x - b.x) - 0.5f, 0.5f, 0.0f);
    const glm::vec3 along(0.5f, std::abs(b.y - a.y), 0.0f);
    top->transform().SetLocalScale(across);
    bottom->transform().SetLocalScale(across);
    left->transform().SetLocalScale(along);
    right->transform().SetLocalScale(along);
}

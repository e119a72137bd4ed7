#include "shooter/Walls.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/render/Screen.h"

void Walls::Awake() {
    _cam = engine::Camera::main();
    _transform = &transform();
    if (!_cam) {
        // Nothing to fit to: the walls stay where the template put them rather than crash the level.
        engine::Log::Error("Walls on '" + gameObject().name + "': the scene has no main camera to fit the walls to");
        return;
    }
    _camTransf = &_cam->gameObject();
    _lastColumn = engine::Screen::playColumn();
    AdjustWalls();
}

void Walls::LateUpdate() {
    if (!_cam || !_camTransf) return;
    const glm::vec3 camera = _camTransf->transform().position();
    _transform->SetPosition({camera.x, camera.y, _transform->position().z});
    const engine::PlayColumn::Rect column = engine::Screen::playColumn();
    if (column != _lastColumn) {
        AdjustWalls();
        _lastColumn = column;
    }
}

void Walls::AdjustWalls() {
    const engine::PlayColumn::Rect column = engine::Screen::playColumn();
    const glm::vec3 a = _cam->ScreenToWorldPoint({column.min, 0.0f});
    const glm::vec3 b = _cam->ScreenToWorldPoint({column.max(), 0.0f});
    // The ceiling's inner face at the HUD band's lower edge: the rail hangs 0.5 thick above it.
    const float ceiling = std::max(a.y + 1.0f, b.y - topInset + 0.25f);

    // A resize can come while the camera glides down the stack at level start: the walls are laid
    // around the camera where it stands, with the root on it, so the offsets the root carries
    // along afterwards are offsets from the view's middle.
    const glm::vec3 camera = _camTransf->transform().position();
    _transform->SetPosition({camera.x, camera.y, _transform->position().z});
    left->transform().SetPosition({a.x, camera.y, 0.0f});
    bottom->transform().SetPosition({camera.x, a.y, 0.0f});
    right->transform().SetPosition({b.x, camera.y, 0.0f});
    top->transform().SetPosition({camera.x, ceiling, 0.0f});

    // Top and bottom stop 0.25 short of each side, where the side walls take over; the sides run
    // from the floor up through the ceiling to the column's top.
    const glm::vec3 across(std::abs(a.x - b.x) - 0.5f, 0.5f, 0.0f);
    const glm::vec3 along(0.5f, std::abs(b.y - a.y), 0.0f);
    top->transform().SetLocalScale(across);
    bottom->transform().SetLocalScale(across);
    left->transform().SetLocalScale(along);
    right->transform().SetLocalScale(along);
}

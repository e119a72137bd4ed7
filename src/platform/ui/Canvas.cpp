#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/UISystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    // Scaled against the play column, not the whole output: on a landscape screen the HUD keeps
    // the size it has against the board.
    const glm::vec2 screen(gameObject().engine().Service<Graphics>().playColumn().size);
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Canvas::Awake() { _serial = gameObject().engine().Service<Graphics>().NextSerial(); }

void Canvas::OnEnable() { gameObject().engine().Service<UISystem>().Register(*this); }

void Canvas::OnDisable() {
    if (auto* ui = gameObject().engine().FindService<UISystem>()) ui->Unregister(*this);
}

}  // namespace engine

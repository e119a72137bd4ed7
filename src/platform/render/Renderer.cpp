#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace engine {

void Renderer::Awake() { _serial = gameObject().engine().Service<Graphics>().NextSerial(); }

void Renderer::OnEnable() { gameObject().engine().Service<Graphics>().Register(*this); }

void Renderer::OnDisable() {
    // During engine teardown the graphics service may already be gone, or never made.
    if (auto* graphics = gameObject().engine().FindService<Graphics>()) graphics->Unregister(*this);
}

}  // namespace engine

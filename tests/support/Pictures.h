#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace testing_support {

/// Draws the engine's next frame (of `dt` seconds) and keeps it as pictures/<name>.png in the
/// working directory (build/tests under ctest), to be looked at; drawing is off again after it.
inline void KeepPicture(engine::Engine& engine, float dt, const std::string& name) {
    std::filesystem::create_directories("pictures");
    auto& graphics = engine.Service<engine::Graphics>();
    graphics.SetDrawingEnabled(true);
    engine.Frame(dt);
    graphics.SaveScreenshot("pictures/" + name + ".png");
    graphics.SetDrawingEnabled(false);
}

}  // namespace testing_support

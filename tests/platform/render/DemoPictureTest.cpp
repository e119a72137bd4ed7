#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"
#include "support/DemoScene.h"

namespace {

// Renders the demo picture through the real engine offscreen. With BUBBLES_DEMO_PNG set it
// also writes it there (that is how docs/demo.png is regenerated).
TEST(DemoPictureTest, RendersTheDemoSceneAt540x960) {
    engine::Engine engine;
    auto& graphics = engine.Service<engine::Graphics>();
    testing_support::BuildDemoScene(engine);
    engine.Frame(1.0f / 60.0f);

    EXPECT_EQ(graphics.screenSize(), glm::ivec2(540, 960));
    EXPECT_GT(graphics.stats().triangles, 2000);
    const std::filesystem::path out = "demo.png";
    graphics.SaveScreenshot(out);
    EXPECT_GT(std::filesystem::file_size(out), 10000u);
    if (const char* target = std::getenv("BUBBLES_DEMO_PNG")) graphics.SaveScreenshot(target);
}

}  // namespace

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/PixelProbe.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

// The window path (SDL's offscreen video driver under CTest): the same drawing lands in the
// window's renderer, reads back and saves before presenting.
TEST(WindowTest, DrawsIntoTheWindowAndReadsBack) {
    std::string why;
    const std::unique_ptr<Window> window = testing_support::OpenTestWindow({"Bubbles test", 540, 960}, why);
    if (!window) GTEST_SKIP() << "no window here: " << why;
    {
        Engine engine;
        auto& graphics = engine.Service<Graphics>();
        graphics.UseWindow(*window);
        EXPECT_TRUE(graphics.usesWindow());
        EXPECT_EQ(graphics.screenSize(), glm::ivec2(540, 960));
        auto& cam = engine.CreateObject("Main Camera").AddComponent<Camera>();
        cam.transform().SetPosition({0, 0, -10});
        cam.orthographicSize = 16.0f;
        cam.backgroundColor = Color(0, 0, 0);
        auto& disc = engine.CreateObject("Disc");
        disc.transform().SetLocalScale(glm::vec3(4.0f));
        disc.AddComponent<MeshRenderer>().material.color = Color(1, 0, 0);
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& label = engine.CreateObject("Label", &canvas.transform());
        auto& rect = label.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.9f};
        rect.sizeDelta = {800, 200};
        label.AddComponent<Text>().text = "Hello";

        engine.Frame(1.0f / 60);
        EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(270, 480), Color(1, 0, 0)))
            << graphics.ReadPixel(270, 480);
        EXPECT_TRUE(testing_support::Near(graphics.ReadPixel(10, 10), Color(0, 0, 0)));
        EXPECT_GT(testing_support::CountDiffering(graphics, {170, 814}, {370, 914}, Color(0, 0, 0)), 200)
            << "the label shows";
        graphics.SaveScreenshot("window-test.png");
        EXPECT_GT(std::filesystem::file_size("window-test.png"), 1000u);
        graphics.Present();
    }
}

}  // namespace

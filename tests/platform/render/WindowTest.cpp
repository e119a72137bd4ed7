#include <filesystem>
#include <functional>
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

// A frame of the very calls and textures of the one on screen is neither drawn nor shown; any change
// (a piece that moves, a colour, a new texture, the window uncovered) is drawn and shown.
TEST(WindowTest, AFrameThatLooksAsTheOneShownIsNotDrawnAgain) {
    std::string why;
    const std::unique_ptr<Window> window = testing_support::OpenTestWindow({"Bubbles test", 270, 480}, why);
    if (!window) GTEST_SKIP() << "no window here: " << why;
    Engine engine;
    auto& graphics = engine.Service<Graphics>();
    graphics.UseWindow(*window);
    auto& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});
    camera.orthographicSize = 16.0f;
    auto& disc = engine.CreateObject("Disc");
    disc.transform().SetLocalScale(glm::vec3(4.0f));
    auto& look = disc.AddComponent<MeshRenderer>();
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& label = engine.CreateObject("Label", &canvas.transform());
    label.AddComponent<RectTransform>().sizeDelta = {400, 100};
    auto& text = label.AddComponent<Text>();
    text.text = "Still";

    // Each step: what changes before the frame, and whether the frame is shown.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window->window());
    const struct {
        const char* what;
        std::function<void()> change;
        bool shown;
    } steps[] = {
        {"the first frame", [] {}, true},
        {"nothing", [] {}, false},
        {"nothing again", [] {}, false},
        {"the disc moves",
         [&] {
             disc.transform().SetPosition({1, 0, 0});
         },
         true},
        {"it rests there", [] {}, false},
        {"its colour", [&] { look.material.color = Color(0, 1, 0); }, true},
        {"new text, a new texture", [&] { text.text = "Still here"; }, true},
        {"nothing", [] {}, false},
        {"the window is uncovered", [&] { window->HandleEvent(exposed); }, true},
        {"nothing", [] {}, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const uint64_t skipped = graphics.skippedFrames();
        engine.Frame(1.0f / 60);
        graphics.Present();
        EXPECT_EQ(graphics.stats().shown, step.shown);
        EXPECT_EQ(graphics.skippedFrames(), skipped + (step.shown ? 0 : 1));
    }
    // Off, every frame is drawn and shown.
    graphics.skipUnchangedFrames = false;
    engine.Frame(1.0f / 60);
    graphics.Present();
    EXPECT_TRUE(graphics.stats().shown);
}

}  // namespace

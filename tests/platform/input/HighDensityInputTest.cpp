// On a high-density display the window has fewer points than its renderer has pixels: a mouse
// event in window points lands on the output pixel under it, as the game draws and records in
// output pixels. The offscreen driver has no such display, so the output here is an offscreen
// frame twice the window's size, and the real window only gives the event its point size.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/events/Connections.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

TEST(HighDensityInputTest, APointerInWindowPointsLandsOnTheOutputPixelUnderIt) {
    std::string why;
    const std::unique_ptr<Window> window = testing_support::OpenTestWindow({"Bubbles test", 540, 960}, why);
    if (!window) GTEST_SKIP() << "no window here: " << why;
    Engine engine;
    engine.Service<Graphics>().SetOffscreenSize({1080, 1920});
    auto& input = engine.Service<InputSystem>();
    std::vector<glm::vec2> presses;
    Connections connections;
    connections += input.OnGamePressBegan.Subscribe([&](glm::vec2 p) { presses.push_back(p); });

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = SDL_GetWindowID(window->window());
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 135;  // a quarter across, a quarter down
    press.button.y = 240;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    engine.Frame(1.0f / 64);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], glm::vec2(270.0f, 1919.0f - 480.0f)) << "twice the point, y up from the bottom";
    EXPECT_EQ(input.pointerPosition(), presses[0]);
}

}  // namespace

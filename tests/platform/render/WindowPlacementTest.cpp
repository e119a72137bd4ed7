// The real window on SDL's offscreen driver: it opens fitted to the display's usable area or at the
// size kept from last time when that still fits, and F11 or Alt+Enter switch fullscreen, which is
// kept in the store.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Window.h"
#include "platform/render/WindowFit.h"
#include "platform/render/WindowSettings.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempFolder.h"
#include "support/TestWindow.h"

namespace {

using namespace engine;

class WindowPlacementTest : public ::testing::Test {
protected:
    WindowPlacementTest() { store = std::make_unique<KeyValueStore>(folder); }
    ~WindowPlacementTest() override {
        store.reset();
        std::filesystem::remove_all(folder);
    }
    /// The window as main() opens it, or null (the test skips) where none opens.
    std::unique_ptr<Window> Open() {
        Window::Options options;
        options.store = store.get();
        std::string why;
        return testing_support::OpenTestWindow(options, why);
    }
    static WindowFit::Rect Usable() {
        SDL_Rect r{};
        EXPECT_EQ(SDL_GetDisplayUsableBounds(0, &r), 0) << SDL_GetError();
        return {{r.x, r.y}, {r.w, r.h}};
    }
    static SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        return event;
    }

    std::filesystem::path folder = testing_support::MakeUniqueFolder("window-placement");
    std::unique_ptr<KeyValueStore> store;
};

TEST_F(WindowPlacementTest, OpensFittedOrAtAStoredSizeThatStillFits) {
    WindowFit::Rect usable;
    {
        std::unique_ptr<Window> window = Open();
        if (!window) GTEST_SKIP() << "no window here";
        usable = Usable();  // while the window keeps SDL's video running
        EXPECT_EQ(window->size(), WindowFit::Portrait(usable).size);
    }
    WindowSettings::StoreSize(*store, {180, 320});
    {
        std::unique_ptr<Window> window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->size(), glm::ivec2(180, 320));
    }
    WindowSettings::StoreSize(*store, usable.size + glm::ivec2(0, 1));  // kept from a taller display
    std::unique_ptr<Window> window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), WindowFit::Portrait(usable).size);
}

TEST_F(WindowPlacementTest, F11AndAltEnterSwitchFullscreenAndTheStoreKeepsIt) {
    std::unique_ptr<Window> window = Open();
    if (!window) GTEST_SKIP() << "no window here";
    ASSERT_FALSE(window->fullscreen());
    EXPECT_TRUE(window->HandleEvent(Key(SDLK_F11)));
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(WindowSettings::StoredFullscreen(*store));
    EXPECT_TRUE(window->HandleEvent(Key(SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(window->fullscreen());
    EXPECT_FALSE(WindowSettings::StoredFullscreen(*store));
    EXPECT_FALSE(window->HandleEvent(Key(SDLK_RETURN))) << "Enter alone is the game's";

    WindowSettings::StoreFullscreen(*store, true);
    window.reset();
    window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->fullscreen()) << "opens the way it was left";
}

}  // namespace

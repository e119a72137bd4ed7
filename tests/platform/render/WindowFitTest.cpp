// Where the window opens: the largest exact 9:16 window within 90 % of the display's usable area,
// centred in it; and the size and fullscreen switch kept in a real store for the next session.
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "platform/render/WindowFit.h"
#include "platform/render/WindowSettings.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using engine::WindowFit;
using engine::WindowSettings;

TEST(WindowFitTest, ThePortraitWindowIsTheLargest9By16InsideTheUsableAreaAndCentred) {
    struct Case {
        const char* display;
        WindowFit::Rect usable;
        WindowFit::Rect expected;
    };
    const Case cases[] = {
        {"1920 x 1080 desktop", {{0, 0}, {1920, 1080}}, {{690, 60}, {540, 960}}},
        {"1366 x 768 laptop", {{0, 0}, {1366, 768}}, {{489, 40}, {387, 688}}},
        // The same with a 40-point task bar at the top: the area starts below it.
        {"1366 x 768 with a task bar", {{0, 40}, {1366, 728}}, {{503, 84}, {360, 640}}},
        {"960 x 540 screen", {{0, 0}, {960, 540}}, {{345, 30}, {270, 480}}},
        // Narrow and tall: the width decides.
        {"1080 x 2400 phone", {{0, 0}, {1080, 2400}}, {{54, 336}, {972, 1728}}},
        {"800 x 600 screen", {{0, 0}, {800, 600}}, {{251, 36}, {297, 528}}},
        // A second monitor right of the first.
        {"second monitor", {{1920, 0}, {1280, 1024}}, {{1920 + 383, 56}, {513, 912}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const WindowFit::Rect placed = WindowFit::Portrait(c.usable);
        EXPECT_EQ(placed.size, c.expected.size);
        EXPECT_EQ(placed.position, c.expected.position);
        EXPECT_EQ(placed.size.x * 16, placed.size.y * 9) << "exactly 9:16";
        EXPECT_TRUE(WindowFit::Fits(c.usable, placed.size));
        EXPECT_GE(placed.position.x, c.usable.position.x);
        EXPECT_GE(placed.position.y, c.usable.position.y);
        EXPECT_LE(placed.position.x + placed.size.x, c.usable.position.x + c.usable.size.x);
        EXPECT_LE(placed.position.y + placed.size.y, c.usable.position.y + c.usable.size.y);
    }
    EXPECT_EQ(WindowFit::Portrait({{0, 0}, {5, 5}}).size, glm::ivec2(9, 16)) << "never smaller than one step";
}

TEST(WindowFitTest, AStoredSizeFitsOnlyADisplayThatHoldsIt) {
    const WindowFit::Rect small{{0, 0}, {960, 540}};
    EXPECT_TRUE(WindowFit::Fits(small, {300, 540}));
    EXPECT_FALSE(WindowFit::Fits(small, {540, 960})) << "a size from a bigger monitor";
    EXPECT_FALSE(WindowFit::Fits(small, {961, 100}));
    EXPECT_FALSE(WindowFit::Fits(small, {0, 100}));
}

TEST(WindowFitTest, ALandscapeWindowKeepsItsSizeWhereItFitsAndShrinksKeepingItsShapeWhereNot) {
    struct Case {
        const char* display;
        WindowFit::Rect usable;
        WindowFit::Rect expected;
    };
    const glm::ivec2 asked{1280, 800};
    const Case cases[] = {
        {"1920 x 1080 desktop: as asked", {{0, 0}, {1920, 1080}}, {{320, 140}, {1280, 800}}},
        {"exactly its size: as asked", {{0, 0}, {1280, 800}}, {{0, 0}, {1280, 800}}},
        // Too short: 90 % of the height decides.
        {"1366 x 768 laptop", {{0, 0}, {1366, 768}}, {{130, 38}, {1106, 691}}},
        {"1024 x 640 below a task bar", {{0, 40}, {1024, 600}}, {{80, 70}, {864, 540}}},
        // Too narrow: 90 % of the width decides.
        {"800 x 1280 portrait monitor", {{0, 0}, {800, 1280}}, {{40, 415}, {720, 450}}},
        {"second monitor, smaller", {{1920, 0}, {1024, 768}}, {{1920 + 51, 96}, {921, 576}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const WindowFit::Rect placed = WindowFit::Within(c.usable, asked);
        EXPECT_EQ(placed.size, c.expected.size);
        EXPECT_EQ(placed.position, c.expected.position);
        EXPECT_NEAR(double(placed.size.x) / placed.size.y, 1.6, 0.002) << "the shape kept";
        EXPECT_GE(placed.position.x, c.usable.position.x);
        EXPECT_GE(placed.position.y, c.usable.position.y);
        EXPECT_LE(placed.position.x + placed.size.x, c.usable.position.x + c.usable.size.x);
        EXPECT_LE(placed.position.y + placed.size.y, c.usable.position.y + c.usable.size.y);
    }
}

class WindowSettingsTest : public ::testing::Test {
protected:
    ~WindowSettingsTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder = testing_support::MakeUniqueFolder("window-settings");
};

TEST_F(WindowSettingsTest, TheSizeAndTheFullscreenSwitchComeBackFromTheStoreFile) {
    {
        engine::KeyValueStore store(folder);
        EXPECT_EQ(WindowSettings::StoredSize(store), std::nullopt) << "nothing stored: fit the display";
        EXPECT_FALSE(WindowSettings::StoredFullscreen(store));
        WindowSettings::StoreSize(store, {414, 736});
        WindowSettings::StoreFullscreen(store, true);
    }
    {
        engine::KeyValueStore store(folder);  // read back from the file
        EXPECT_EQ(WindowSettings::StoredSize(store), std::optional<glm::ivec2>(glm::ivec2(414, 736)));
        EXPECT_TRUE(WindowSettings::StoredFullscreen(store));
        WindowSettings::StoreFullscreen(store, false);
    }
    engine::KeyValueStore store(folder);
    EXPECT_FALSE(WindowSettings::StoredFullscreen(store));
    EXPECT_EQ(WindowSettings::StoredSize(store), std::optional<glm::ivec2>(glm::ivec2(414, 736)));
}

TEST_F(WindowSettingsTest, AStoredSizeThatIsNoSizeIsIgnored) {
    engine::KeyValueStore store(folder);
    struct Case {
        int width, height;
    };
    for (Case c : {Case{0, 700}, Case{400, -3}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        store.SetInt(WindowSettings::WIDTH_KEY, c.width);
        store.SetInt(WindowSettings::HEIGHT_KEY, c.height);
        EXPECT_EQ(WindowSettings::StoredSize(store), std::nullopt);
    }
    store.DeleteKey(WindowSettings::HEIGHT_KEY);
    store.SetInt(WindowSettings::WIDTH_KEY, 400);
    EXPECT_EQ(WindowSettings::StoredSize(store), std::nullopt) << "one side alone";
}

}  // namespace

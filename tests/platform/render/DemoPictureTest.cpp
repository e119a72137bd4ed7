#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// The demo picture stands for the game's look, so its colours are the shipped set, in its order.
TEST(DemoPictureTest, ShowsTheShippedBubbleColours) {
    std::ifstream file(std::string(BUBBLES_SOURCE_DIR) + "/assets/bubbles/BubbleSet.json");
    ASSERT_TRUE(file) << "the shipped bubble set";
    const nlohmann::json set = nlohmann::json::parse(file);
    ASSERT_EQ(set.at("bubbles").size(), testing_support::SHIPPED_COLORS.size());
    for (size_t i = 0; i < testing_support::SHIPPED_COLORS.size(); ++i) {
        const nlohmann::json& entry = set.at("bubbles").at(i);
        const auto rgb =
            static_cast<uint32_t>(std::stoul(entry.at("color").get<std::string>().substr(1, 6), nullptr, 16));
        EXPECT_EQ(testing_support::SHIPPED_COLORS[i], engine::Color::FromHex(rgb)) << entry.at("name");
    }
}

}  // namespace

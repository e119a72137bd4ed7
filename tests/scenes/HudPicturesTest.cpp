// The level's HUD as a player sees it, drawn at the reference resolution (1080 x 1920, one pixel
// per canvas unit) so its small parts are several pixels across, and the praise pictures on their
// own. Each picture is also written to pictures/ beside the test, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/BubbleProgressBar.h"
#include "presentation/RewardText.h"
#include "presentation/RewardTextPlayer.h"
#include "scenes/ScreenLayout.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"
#include "support/ShootingFixture.h"

namespace {

using namespace testing_support;

/// Bright and saturated, like the praise's lettering: the level's backdrop is neither.
bool Vivid(const engine::Color& c) {
    const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    return high > 0.7f && high - low > 0.4f * high;
}

class HudPicturesTest : public ShootingFixture {
protected:
    HudPicturesTest() { graphics().SetOffscreenSize({1080, 1920}); }
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }
    void Picture(const std::string& name) { KeepPicture(engine, DT, name); }

    /// A point of an element's rectangle on screen: (0, 0) its bottom left, (1, 1) its top right.
    static glm::vec2 OnScreen(const engine::SceneObject& object, glm::vec2 at) {
        const auto& rect = *object.GetComponent<engine::RectTransform>();
        const glm::vec2 local = glm::mix(rect.rect().min, rect.rect().max, at);
        return glm::vec2(rect.localToScreen() * glm::vec4(local, 0.0f, 1.0f));
    }
    engine::Color PixelAt(glm::vec2 p) { return graphics().ReadPixel(int(p.x), int(p.y)); }
    /// Pixels of an element's rectangle for which `test` holds.
    template <class Test>
    int Count(const engine::SceneObject& object, Test&& test) {
        const glm::ivec2 min(OnScreen(object, {0, 0})), max(OnScreen(object, {1, 1}));
        int count = 0;
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x) count += test(graphics().ReadPixel(x, y));
        return count;
    }
    static int Area(const engine::SceneObject& object) {
        const glm::vec2 size = OnScreen(object, {1, 1}) - OnScreen(object, {0, 0});
        return int(size.x * size.y);
    }
    static engine::SceneObject& Named(engine::SceneObject& root, const std::string& name) {
        for (auto* rect : root.GetComponentsInChildren<engine::RectTransform>())
            if (rect->gameObject().name == name) return rect->gameObject();
        ADD_FAILURE() << "no " << name << " under " << root.name;
        return root;
    }
    static engine::Color ColourOf(engine::SceneObject& object) {
        return object.GetComponent<engine::Image>()->drawColor();
    }
};

// Level 4 of the shooting set, its first phase just won: the bar on its way to a third with the
// second marker completed, the labels, and the praise over the board.
TEST_F(HudPicturesTest, TheHudMidLevel) {
    StartLevel(3);
    StepSeconds(3.2f);
    WaitSettled();
    engine::SceneObject& spot = *engine.Find("RewardTextPlayer");
    Picture("hud-before-praise");
    // The praise sits over the level label: before it shows, the label reads there.
    auto white = [](const engine::Color& c) { return Near(c, engine::Color::White(), 0.05f); };
    engine::SceneObject& level = *engine.Find("LevelLabel");
    EXPECT_EQ(level.GetComponentInChildren<engine::Text>()->text, "Level 4");
    EXPECT_GT(Count(level, white), 400);
    std::vector<engine::Color> before;
    const glm::ivec2 spotMin(OnScreen(spot, {0, 0})), spotMax(OnScreen(spot, {1, 1}));
    for (int y = spotMin.y; y < spotMax.y; ++y)
        for (int x = spotMin.x; x < spotMax.x; ++x) before.push_back(graphics().ReadPixel(x, y));

    ShootAt(SOURCE);
    StepSeconds(0.45f);  // the praise has popped in and holds; the bar is moving
    Picture("hud-level");

    // The praise: bright lettering over what was there.
    ASSERT_EQ(spot.transform().childCount(), 1);
    engine::SceneObject& praise = spot.transform().GetChild(0)->gameObject();
    engine::SceneObject& word = Named(praise, "Word");
    size_t changed = 0;
    for (int y = spotMin.y, i = 0; y < spotMax.y; ++y)
        for (int x = spotMin.x; x < spotMax.x; ++x, ++i) {
            const engine::Color now = graphics().ReadPixel(x, y);
            changed += Vivid(now) && !Near(now, before[static_cast<size_t>(i)], 0.1f);
        }
    EXPECT_GT(static_cast<int>(changed), Area(word) / 20);
    // Nothing of the praise (its turning rays included) reaches below the HUD band, where
    // formations are, nor onto the gear or the gem label beside it.
    const float bandBottom = 1920.0f - scenes::HUD_BAND;
    const float gearRight = OnScreen(*engine.Find("SettingsButton"), {1, 0}).x;
    const float gemsLeft = OnScreen(*engine.Find("GemLabel"), {0, 0}).x;
    for (auto* rect : praise.GetComponentsInChildren<engine::RectTransform>()) {
        SCOPED_TRACE(rect->gameObject().name);
        const glm::vec2 a = OnScreen(rect->gameObject(), {0, 0}), b = OnScreen(rect->gameObject(), {1, 1});
        const glm::vec2 c = OnScreen(rect->gameObject(), {0, 1}), d = OnScreen(rect->gameObject(), {1, 0});
        EXPECT_GE(std::min({a.y, b.y, c.y, d.y}), bandBottom - 1.0f);
        EXPECT_GE(std::min({a.x, b.x, c.x, d.x}), gearRight - 1.0f);
        EXPECT_LE(std::max({a.x, b.x, c.x, d.x}), gemsLeft + 1.0f);
    }
    // The rays take the word's colour: not the grey-yellow of every word alike.
    auto& reward = *praise.GetComponent<RewardText>();
    const auto picked = std::find(reward.rewardSprites.begin(), reward.rewardSprites.end(), reward.image->sprite);
    ASSERT_NE(picked, reward.rewardSprites.end());
    const engine::Color tint = reward.burstColors.at(static_cast<size_t>(picked - reward.rewardSprites.begin()));
    ASSERT_FALSE(reward.burst.empty());
    for (const auto& piece : reward.burst) EXPECT_TRUE(Near(piece->color.WithAlpha(1.0f), tint.WithAlpha(1.0f), 1e-3f));

    // The bar: filled up to near the second marker, the track showing beyond it.
    auto& bar = *engine.FindObjectOfType<BubbleProgressBar>();
    std::vector<engine::SceneObject*> circles;
    for (int i = 0; i < bar.transform().childCount(); ++i)
        if (bar.transform().GetChild(i)->gameObject().name.find("ProgressCircle") != std::string::npos)
            circles.push_back(&bar.transform().GetChild(i)->gameObject());
    ASSERT_EQ(circles.size(), 4u);
    auto centre = [&](size_t i) { return OnScreen(*circles[i], {0.5f, 0.5f}); };
    engine::Slider& slider = *bar.slider;
    const engine::Color fill = slider.fillRect->GetComponent<engine::Image>()->drawColor();
    const engine::Color track = ColourOf(Named(slider.gameObject(), "Background"));
    EXPECT_TRUE(Near(PixelAt(glm::mix(centre(0), centre(1), 0.5f)), fill, 0.03f))
        << PixelAt(glm::mix(centre(0), centre(1), 0.5f));
    EXPECT_TRUE(Near(PixelAt(glm::mix(centre(2), centre(3), 0.5f)), track, 0.03f));

    // Completed markers show the dot's light rim, the others their grey ring round a dark hole.
    const float rim = 0.45f * (OnScreen(*circles[0], {1, 1}).y - OnScreen(*circles[0], {0, 0}).y);
    for (size_t i = 0; i < circles.size(); ++i) {
        SCOPED_TRACE(i);
        const bool completed = i <= 1;
        engine::SceneObject& look = Named(*circles[i], completed ? "Done" : "Ring");
        const engine::Color expected = ColourOf(look).WithAlpha(1.0f);
        EXPECT_TRUE(Near(PixelAt(centre(i) + glm::vec2(0.0f, rim)), expected, 0.03f))
            << PixelAt(centre(i) + glm::vec2(0.0f, rim)) << " vs " << expected;
        if (!completed) {
            EXPECT_TRUE(Near(PixelAt(centre(i)), ColourOf(Named(*circles[i], "Hole")), 0.03f));
        }
    }

    // The gem and the total on the gem label.
    engine::SceneObject& gems = *engine.Find("GemLabel");
    const engine::Color gem = ColourOf(Named(gems, "Body"));
    EXPECT_GT(Count(gems, [&](const engine::Color& c) { return Near(c, gem, 0.03f); }), 300);
    EXPECT_GT(Count(Named(gems, "Total"), white), 150);
}

// Every praise picture the reward text can show, one under another on the level's colours.
TEST_F(HudPicturesTest, PraisePictures) {
    const auto* reward = content.prefabs->RewardTextPrefab()->GetComponent<RewardText>();
    ASSERT_NE(reward, nullptr);
    const auto& sprites = reward->rewardSprites;
    ASSERT_GE(sprites.size(), 4u);
    auto& camera = Make("Main Camera").AddComponent<engine::Camera>();
    camera.transform().SetPosition({0, 0, -10});
    camera.backgroundColor = engine::Color::FromHex(0x24306b);
    auto& canvas = Make("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    std::vector<engine::SceneObject*> shown;
    const float rowHeight = 1920.0f / static_cast<float>(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        auto& row = Make(sprites[i]->name(), &canvas.transform());
        auto& rect = row.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
        rect.anchoredPosition = {0.0f, -(static_cast<float>(i) + 0.5f) * rowHeight};
        rect.sizeDelta = {1000.0f, 0.85f * rowHeight};
        auto& image = row.AddComponent<engine::Image>();
        image.sprite = sprites[i];
        image.preserveAspect = true;
        shown.push_back(&row);
    }
    Picture("hud-praise");
    std::vector<std::string> names;
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(sprites[i]->name());
        names.push_back(sprites[i]->name());
        EXPECT_GT(Count(*shown[i], Vivid), Area(*shown[i]) / 25) << "bright lettering";
        EXPECT_GT(Count(*shown[i],
                        [](const engine::Color& c) {
                            return std::max({c.r, c.g, c.b}) < 0.3f;
                        }),
                  Area(*shown[i]) / 50)
            << "a dark outline and shadow round it";
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "every picture a different word";
}

}  // namespace

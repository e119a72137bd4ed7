// The screens that end or interrupt a level of the shipped game, drawn over level 3 as a player
// sees them: on screen whole, above the level and its HUD, every button showing. Each is also
// written to pictures/ beside the test, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "game/BuyExtraBubbles.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SettingsPanel.h"
#include "shooter/BubbleShooter.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"
#include "support/PixelProbe.h"

namespace {

class ScreenPicturesTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        StartLevel(2);
        Step(64 * 4);  // the fade and the glide are over
    }
    engine::Graphics& graphics() { return engine.Service<engine::Graphics>(); }
    GameManager& manager() { return *GameManager::Instance; }

    /// Draws the next frame and keeps it as pictures/<name>.png.
    void Picture(const std::string& name) { testing_support::KeepPicture(engine, DT, name); }
    /// A point of an element's rectangle on screen: (0, 0) its bottom left, (1, 1) its top right.
    static glm::vec2 OnScreen(const engine::RectTransform& rect, glm::vec2 at) {
        const glm::vec2 local = glm::mix(rect.rect().min, rect.rect().max, at);
        return glm::vec2(rect.localToScreen() * glm::vec4(local, 0.0f, 1.0f));
    }
    /// Every button of the screen lies on screen and shows its face, beside its caption, in the
    /// face's own colour: nothing is drawn over it.
    void ExpectButtonsShow(engine::SceneObject& screen, size_t expected) {
        const glm::vec2 size(graphics().screenSize());
        const auto buttons = screen.GetComponentsInChildren<engine::Button>();
        EXPECT_EQ(buttons.size(), expected);
        for (auto* button : buttons) {
            SCOPED_TRACE(button->gameObject().name);
            const auto& rect = *button->GetComponent<engine::RectTransform>();
            for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 1)}) {
                const glm::vec2 p = OnScreen(rect, corner);
                EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y) << p.x << ", " << p.y;
            }
            const auto& face = *button->targetGraphic->GetComponent<engine::RectTransform>();
            const glm::vec2 beside = OnScreen(face, {0.08f, 0.35f});
            EXPECT_TRUE(testing_support::Near(graphics().ReadPixel(int(beside.x), int(beside.y)),
                                              button->targetGraphic->drawColor(), 0.06f));
        }
    }
};

TEST_F(ScreenPicturesTest, WinScreen) {
    engine::SceneObject& screen = engine.Instantiate(*manager().Prefabs().WinScreenPrefab());
    Picture("screen-win");
    ExpectButtonsShow(screen, 2);
}

TEST_F(ScreenPicturesTest, FailScreen) {
    engine::SceneObject& screen = engine.Instantiate(*manager().Prefabs().FailScreenPrefab());
    Picture("screen-fail");
    ExpectButtonsShow(screen, 1);
}

TEST_F(ScreenPicturesTest, OfferFloatsAboveTheShooterAcrossMostOfTheField) {
    engine::Transform& shooter = manager().Shooter()->transform();
    engine::SceneObject& offer =
        engine.Instantiate(*manager().Prefabs().BuyExtraBubbles(), shooter.position() + glm::vec3(0, 3, 0),
                           glm::quat(1, 0, 0, 0), &shooter);
    offer.GetComponent<BuyExtraBubbles>()->Initialize(150, 5);
    Picture("screen-offer");
    ExpectButtonsShow(offer, 2);
    // The card: between half and nine tenths of the screen's width, over the shooter.
    engine::RectTransform* card = nullptr;
    for (auto* rect : offer.GetComponentsInChildren<engine::RectTransform>())
        if (rect->gameObject().name == "Card") card = rect;
    ASSERT_NE(card, nullptr);
    const float width = float(graphics().screenSize().x);
    const float cardWidth = OnScreen(*card, {1, 0}).x - OnScreen(*card, {0, 0}).x;
    EXPECT_GT(cardWidth, 0.5f * width);
    EXPECT_LT(cardWidth, 0.9f * width);
    const glm::vec3 shooterOnScreen = engine::Camera::main()->WorldToScreenPoint(shooter.position());
    EXPECT_GT(OnScreen(*card, {0.5f, 0.0f}).y, shooterOnScreen.y);
}

TEST_F(ScreenPicturesTest, SettingsPanelOverTheHud) {
    Picture("screen-hud");
    engine::SceneObject* place = engine.Find("SettingsButton");
    ASSERT_NE(place, nullptr);
    ExpectButtonsShow(*place, 1);
    engine::SceneObject& panel = engine.Instantiate(*manager().Prefabs().SettingsPanelPrefab());
    Picture("screen-settings");
    ExpectButtonsShow(panel, 4);

    // Each switch pressed shows its other icon: a good part of its face looks different.
    const auto faceOf = [&](const std::string& name) {
        for (auto* button : panel.GetComponentsInChildren<engine::Button>())
            if (button->gameObject().name == name) return button->targetGraphic->GetComponent<engine::RectTransform>();
        return static_cast<engine::RectTransform*>(nullptr);
    };
    const auto pixels = [&](const engine::RectTransform& face) {
        std::vector<engine::Color> out;
        const glm::ivec2 min(OnScreen(face, {0, 0})), max(OnScreen(face, {1, 1}));
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x) out.push_back(graphics().ReadPixel(x, y));
        return out;
    };
    // Symbols start off: switched on first, so every switch starts from its on look.
    panel.GetComponent<SettingsPanel>()->ToggleSymbols();
    Picture("screen-settings-all-on");
    const std::vector<std::string> switches{"Sound", "Haptics", "Symbols"};
    std::vector<std::vector<engine::Color>> on;
    for (const auto& name : switches) {
        ASSERT_NE(faceOf(name), nullptr) << name;
        on.push_back(pixels(*faceOf(name)));
    }
    panel.GetComponent<SettingsPanel>()->ToggleSounds();
    panel.GetComponent<SettingsPanel>()->ToggleHaptics();
    panel.GetComponent<SettingsPanel>()->ToggleSymbols();
    Picture("screen-settings-off");
    ExpectButtonsShow(panel, 4);
    for (size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(switches[i]);
        const auto off = pixels(*faceOf(switches[i]));
        ASSERT_EQ(off.size(), on[i].size());
        size_t changed = 0;
        for (size_t p = 0; p < off.size(); ++p) changed += !testing_support::Near(off[p], on[i][p], 0.1f);
        EXPECT_GT(changed, off.size() / 20) << "of " << off.size();
        // Off reads as off at a glance: the face greys out, keeping less than half its colour.
        const auto colourfulness = [](const std::vector<engine::Color>& face) {
            double sum = 0.0;
            for (const engine::Color& c : face) sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            return sum / static_cast<double>(face.size());
        };
        EXPECT_LT(colourfulness(off), 0.5 * colourfulness(on[i]));
    }

    // Back on, each switch has its own colours again.
    panel.GetComponent<SettingsPanel>()->ToggleSounds();
    panel.GetComponent<SettingsPanel>()->ToggleHaptics();
    panel.GetComponent<SettingsPanel>()->ToggleSymbols();
    Picture("screen-settings-on-again");
    for (size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(switches[i]);
        const auto again = pixels(*faceOf(switches[i]));
        ASSERT_EQ(again.size(), on[i].size());
        size_t same = 0;
        for (size_t p = 0; p < again.size(); ++p) same += testing_support::Near(again[p], on[i][p], 0.02f);
        EXPECT_GT(same, again.size() * 95 / 100);
    }
}

}  // namespace

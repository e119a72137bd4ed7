// A label that shrinks to fit its rectangle: how wide and tall it is drawn on the offscreen
// canvas (half a pixel per canvas unit), with and without best fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class TextFitTest : public testing_support::EngineFixture {
protected:
    TextFitTest() {
        auto& canvas = Make("Canvas").AddComponent<Canvas>();
        auto& object = Make("Label", &canvas.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = {400, 100};
        label = &object.AddComponent<Text>();
        label->fontSize = 64.0f;
        label->fontStyle = FontStyle::Bold;
    }
    /// Draws the label, steady, and gives the size it was drawn at, in canvas units.
    glm::vec2 Drawn(const std::string& text) {
        label->text = text;
        for (int i = 0; i < 10; ++i) Step();
        return label->drawnRect().size();
    }
    /// The size `text` takes at the label's full font size, in canvas units.
    glm::vec2 Full(const std::string& text) {
        const auto [w, h] = engine.Service<Graphics>().fonts().Measure(text, 32, label->fontStyle);
        return glm::vec2(float(w), float(h)) * 2.0f;
    }
    Text* label = nullptr;
};

TEST_F(TextFitTest, OnlyTextTooBigForItsRectangleShrinks) {
    const struct {
        const char* text;
        bool bestFit;
        bool shrinks;
    } cases[] = {
        {"Level 1", true, false},         // fits: drawn as without best fit
        {"Level 1000000", false, false},  // without best fit it runs past its rectangle
        {"Level 1000000", true, true},    // too wide
        {"1\n2\n3", true, true},          // too tall
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.bestFit ? ", best fit" : ""));
        label->bestFit = c.bestFit;
        const glm::vec2 drawn = Drawn(c.text), full = Full(c.text);
        ASSERT_GT(drawn.x, 0.0f);
        if (c.shrinks) {
            EXPECT_LE(drawn.x, 400.0f);
            EXPECT_LE(drawn.y, 100.0f);
            // Shrunk to fit, not further: one pixel size up would not fit any more.
            EXPECT_GT(std::max(drawn.x / 400.0f, drawn.y / 100.0f), 0.85f);
        } else {
            if (!c.bestFit) {
                EXPECT_GT(drawn.x, 400.0f);
            }
            EXPECT_FLOAT_EQ(drawn.x, full.x);
            EXPECT_FLOAT_EQ(drawn.y, full.y);
        }
    }
}

TEST_F(TextFitTest, ATextThatGetsShortAgainGoesBackToItsFullSize) {
    label->bestFit = true;
    EXPECT_LT(Drawn("2147483647000").y, Full("2147483647000").y);
    EXPECT_FLOAT_EQ(Drawn("12").y, Full("12").y);
}

TEST_F(TextFitTest, ShrinkingStopsAtTheMinimumSize) {
    label->bestFit = true;
    label->minFontSize = 48.0f;
    const glm::vec2 drawn = Drawn("Level 1000000000000");
    const int height = engine.Service<Graphics>().fonts().Measure("Level 1000000000000", 24, label->fontStyle).second;
    EXPECT_FLOAT_EQ(drawn.y, 2.0f * float(height));
    EXPECT_GT(drawn.x, 400.0f);
}

}  // namespace

// The decal a pop leaves: how a fresh one is set up, its sorting order from the level's time, and
// the game's splatter template.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "bubbles/DestroySelfAfter.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/BubbleSplatter.h"
#include "scenes/BubbleLook.h"
#include "scenes/SplatterTemplate.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// Each test gets its own fixture and so its own template. A test may therefore change the
// template's settings before it makes copies, and the next test starts from an unchanged one.
class SplatterTest : public testing_support::EngineFixture {
protected:
    SplatterTest() : splatterTemplate(scenes::BuildSplatterTemplate(engine)) {}

    // Dereferenced without a check, so the template must carry a BubbleSplatter on its root
    // object, or the tests crash instead of failing.
    BubbleSplatter& Copy() { return *engine.Instantiate(splatterTemplate).GetComponent<BubbleSplatter>(); }
    BubbleSplatter& TemplateSplatter() { return *splatterTemplate.GetComponent<BubbleSplatter>(); }

    SceneObject& splatterTemplate;
};

struct OrderCase {
    const char* name;
    double seconds;  ///< since the level was loaded
    int order;
};
// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SortingOrderTest : public SplatterTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortingOrderTest, TheOrderIsTheTimeInHundredthsOfASecond) {
    // The clock is set before the copy is made, so that its creation and its first frame read the
    // same time. A frame of zero seconds then adds nothing to it.
    engine.time().timeSinceLevelLoad = GetParam().seconds;
    BubbleSplatter& splatter = Copy();
    engine.Frame(0.0f);  // its first frame, with the clock standing where it was set
    EXPECT_EQ(splatter.spriteRenderer->sortingOrder, GetParam().order);
}

// The time is rounded to the nearest hundredth, not cut off: 123.456 s is 12345.6 hundredths and
// must give 12346.
INSTANTIATE_TEST_SUITE_P(Times, SortingOrderTest,
                         ::testing::Values(OrderCase{"FiveSecondsTwo", 5.2, 520}, OrderCase{"UnderASecond", 0.75, 75},
                                           OrderCase{"NineEightySeven", 9.87, 987},
                                           OrderCase{"PastTenDrawsHigher", 12.3, 1230},
                                           OrderCase{"LongPlay", 123.456, 12346}, OrderCase{"WholeSeconds", 7.0, 700},
                                           OrderCase{"LevelStart", 0.0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplatterTest, ANewerDecalDrawsOverAnOlderOneHoweverLongTheLevelHasRun) {
    // Pairs made a frame apart, and the ten-second mark where the order used to fall back.
    const double pairs[][2] = {{0.5, 0.5 + 1.0 / 60},
                               {9.99, 10.0},
                               {9.87, 12.3},
                               {0.75, 5.2},
                               {99.99, 100.01},
                               {1000.0, 1000.0 + 1.0 / 60},
                               {10000.0, 10000.0 + 1.0 / 60}};
    // One frame at 60 a second is 1.67 hundredths, so rounding still leaves a gap: 0.5 s gives 50
    // and the next frame 51.67, hence 52. The tightest pair is 9.99 and 10.0, at 999 and 1000. At
    // 10000 s the orders pass a million, more than 16 bits can hold.
    for (const auto& [older, newer] : pairs) {
        SCOPED_TRACE(testing::Message() << older << " s, then " << newer << " s");
        int orders[2];
        for (int i = 0; i < 2; ++i) {
            engine.time().timeSinceLevelLoad = i == 0 ? older : newer;
            BubbleSplatter& splatter = Copy();
            engine.Frame(0.0f);
            orders[i] = splatter.spriteRenderer->sortingOrder;
            engine.Destroy(splatter.gameObject());
        }
        EXPECT_GT(orders[1], orders[0]);
    }
}

TEST_F(SplatterTest, AFreshDecalTakesTheColourAShapeASizeAndATurnAtRandom) {
    struct Case {
        const char* name;
        float scaleVariation;
        bool randomizeRotation;
    };
    const Case cases[] = {{"as the template", 0.1f, true}, {"wide spread", 0.5f, true}, {"fixed", 0.0f, false}};
    // The alpha differs from the template's on purpose, and the assertion below makes sure of it.
    // Otherwise the colour check could not tell whether a decal kept its own alpha or took the
    // bubble's.
    const Color colour(0.2f, 0.7f, 0.4f, 0.25f);
    const glm::vec3 templateScale = TemplateSplatter().spriteRenderer->transform().localScale();
    const float templateAlpha = TemplateSplatter().spriteRenderer->color.a;
    ASSERT_NE(templateAlpha, colour.a);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written to the template, not to a copy, so that the sixty copies made below start out
        // with these settings.
        TemplateSplatter().scaleVariation = c.scaleVariation;
        TemplateSplatter().randomizeRotation = c.randomizeRotation;
        std::set<const Sprite*> shapes;
        // Factors are kept in thousandths and turns in whole degrees, so that float noise does not
        // count as a new value. A spread of 0.1 allows whole numbers from 900 to 1100.
        std::set<int> factors, turns;
        for (int i = 0; i < 60; ++i) {
            BubbleSplatter& splatter = Copy();
            const glm::vec3 at{0.5f * static_cast<float>(i), -3.0f, -1.0f};
            splatter.Initialize(at, colour);
            SpriteRenderer& look = *splatter.spriteRenderer;

            EXPECT_EQ(splatter.transform().position(), at);
            EXPECT_EQ(look.color, Color(colour.r, colour.g, colour.b, templateAlpha));
            shapes.insert(look.sprite.get());

            // Measured against the template's own scale, so the test holds whatever size the
            // template has.
            const glm::vec3 factor = look.transform().localScale() / templateScale;
            EXPECT_NEAR(factor.y, factor.x, 1e-5f) << "one factor for every axis";
            EXPECT_NEAR(factor.z, factor.x, 1e-5f);
            EXPECT_GE(factor.x, 1.0f - c.scaleVariation - 1e-5f);
            EXPECT_LE(factor.x, 1.0f + c.scaleVariation + 1e-5f);
            factors.insert(static_cast<int>(std::lround(factor.x * 1000.0f)));

            // Turned about z only: the picture stays flat in the view.
            const glm::vec3 up = look.transform().up(), right = look.transform().right();
            EXPECT_NEAR(up.z, 0.0f, 1e-5f);
            EXPECT_NEAR(right.z, 0.0f, 1e-5f);
            // The angle of the picture's up axis from the vertical: 0 when it is not turned, 90
            // when up points along positive x.
            turns.insert(static_cast<int>(std::lround(std::atan2(up.x, up.y) * 180.0f / 3.14159265f)));
            engine.Destroy(splatter.gameObject());
        }
        Step();
        std::set<const Sprite*> offered;
        for (const auto& sprite : TemplateSplatter().splatterSprites) offered.insert(sprite.get());
        // Sprites are compared by address, so copies must share the template's sprites. With three
        // shapes drawn evenly, sixty draws miss one with a chance of about 3 * (2/3)^60, far below
        // one in a billion.
        EXPECT_EQ(shapes, offered) << "every shape comes up, and only those";
        // Checked both ways: a spread must give more than ten different values, and no spread must
        // not.
        EXPECT_EQ(factors.size() > 10, c.scaleVariation > 0.0f);
        EXPECT_EQ(turns.size() > 10, c.randomizeRotation);
        if (!c.randomizeRotation) {
            EXPECT_EQ(turns, std::set<int>{0});
        }
    }
}

TEST_F(SplatterTest, TheTemplateDrawsPaintBehindEveryBubbleAndGoesAfterAFade) {
    BubbleSplatter& decal = TemplateSplatter();
    ASSERT_TRUE(decal.spriteRenderer);
    EXPECT_GE(decal.splatterSprites.size(), 3u);
    EXPECT_GE(decal.spriteRenderer->color.a, 0.7f);
    EXPECT_LE(decal.spriteRenderer->color.a, 0.9f);

    // Behind every part of a bubble whatever the decal's order: a lower sorting layer.
    SceneObject& bubble = engine.CreateTemplate("Bubble");
    scenes::MakeBubble(engine, bubble);
    for (MeshRenderer* part : bubble.GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_LT(decal.spriteRenderer->sortingLayer, part->sortingLayer);

    auto* timer = splatterTemplate.GetComponent<DestroySelfAfter>();
    ASSERT_NE(timer, nullptr);
    EXPECT_GE(timer->seconds, 8.0f);
    EXPECT_LE(timer->seconds, 12.0f);

    BubbleSplatter& copy = Copy();
    copy.Initialize({0, 0, -1}, Color(1, 0, 0, 1));
    // The Ref turns false once the object is destroyed, while `copy` is a plain reference that
    // must not be used after that. This is why the Ref is asserted before the last reading of the
    // alpha.
    Ref<SceneObject> object = copy.gameObject();
    const float alpha = copy.spriteRenderer->color.a;
    // The frame on which the timer should run out. The two steps below add up to lastFrame - 4,
    // because the five seconds taken off first are added back, and six more frames reach lastFrame
    // + 2. The decal must thus be there four frames before its time and gone two frames after it.
    const int lastFrame = static_cast<int>(std::lround(timer->seconds / DT));
    Step(lastFrame - 5 * static_cast<int>(1.0f / DT));
    EXPECT_FLOAT_EQ(copy.spriteRenderer->color.a, alpha) << "5 s before it goes it is as it was";
    Step(5 * static_cast<int>(1.0f / DT) - 4);
    ASSERT_TRUE(object);
    EXPECT_LT(copy.spriteRenderer->color.a, 0.25f * alpha) << "it has nearly faded";
    Step(6);
    EXPECT_FALSE(object);
}

}  // namespace

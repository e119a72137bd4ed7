// The liquid's tilt against sideways motion, its level, and its rest off screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/BubbleLiquid.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

constexpr float FPS60 = 1.0f / 60.0f;
constexpr float TWO_PI = 6.2831855f;

/// The level's camera (half height 16 at the origin) and one liquid with the defaults, at rest at
/// the origin, run at 60 frames a second.
class LiquidTest : public testing_support::EngineFixture {
protected:
    LiquidTest() {
        auto& cameraObject = Make("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().orthographicSize = 16.0f;
    }
    BubbleLiquid& MakeLiquid(glm::vec3 at = glm::vec3(0.0f), float scale = 1.0f, float centreY = 0.0f) {
        SceneObject& object = Make("Liquid");
        object.transform().SetPosition(at);
        object.transform().SetLocalScale(glm::vec3(scale));
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh.kind = MeshKind::Liquid;
        auto& liquid = object.AddComponent<BubbleLiquid>();
        liquid.meshRenderer = renderer;
        liquid.mesh = renderer.mesh.bounds();
        liquid.mesh.center.y = centreY;
        return liquid;
    }
    void Frame60(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(FPS60);
    }
    /// Moves the liquid by `speed` units a second along x for `frames` frames.
    void Slide(BubbleLiquid& liquid, float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            Transform& t = liquid.transform();
            t.SetPosition(t.position() + glm::vec3(speed * FPS60, 0, 0));
            Frame60();
        }
    }
    static float WobbleX(const BubbleLiquid& liquid) {
        return liquid.meshRenderer->material.GetFloat(BubbleLiquid::s_WobbleX);
    }
    /// The swing the tilt is multiplied by in the frame that ran last: wobbleSpeedMove (5 by
    /// default) times a second on the level's clock.
    static float Sway(float wobbleSpeedMove = 5.0f) {
        return std::sin(TWO_PI * wobbleSpeedMove * Time::timeSinceLevelLoad());
    }
    static glm::vec4 Fill(const BubbleLiquid& liquid) {
        return liquid.meshRenderer->material.GetVector(BubbleLiquid::s_FillAmount);
    }
};

struct TiltCase {
    const char* name;
    float speed;  ///< units a second along x
    float tilt;   ///< "_WobbleX" with the defaults at the top of its swing, as worked out by hand
};
void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class TiltTest : public LiquidTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TiltTest, SidewaysSpeedTiltsTheSurfaceLessOneFramesRecovery) {
    BubbleLiquid& liquid = MakeLiquid({-3, 1, 0});
    Frame60(3);
    for (int frames : {1, 10, 41}) {
        SCOPED_TRACE(frames);
        Slide(liquid, GetParam().speed, frames);
        // Set afresh from each frame's speed: a steady slide keeps a steady swing.
        EXPECT_NEAR(WobbleX(liquid), GetParam().tilt * Sway(), 2e-3f);
        EXPECT_EQ(liquid.meshRenderer->material.GetFloat(BubbleLiquid::s_WobbleZ), 0.0f);
    }
    Slide(liquid, 0.0f, 1);
    EXPECT_EQ(WobbleX(liquid), 0.0f) << "at rest it levels at once";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TiltTest,
                         ::testing::Values(TiltCase{"HalfAUnitRight", 0.5f, -5.0f * 59.0f / 60.0f},
                                           TiltCase{"HalfAUnitLeft", -0.5f, 5.0f * 59.0f / 60.0f},
                                           TiltCase{"OneUnitIsFullTilt", 1.0f, -10.0f * 59.0f / 60.0f},
                                           TiltCase{"TwoUnitsClamp", 2.0f, -10.0f * 59.0f / 60.0f},
                                           TiltCase{"AtRest", 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiquidTest, TheLevelFollowsFillAmountOneToOneWhereverTheBubbleIs) {
    // The level is measured down from the centre of the mesh's bounds, in world units: a centre
    // lifted by c on a liquid of scale s draws every fillAmount s * c lower.
    struct Case {
        const char* name;
        glm::vec3 at;
        float scale, centreY;
    };
    const Case cases[] = {
        {"centred mesh at the origin", {0, 0, 0}, 1.0f, 0.0f},
        {"centred mesh elsewhere", {4, -7, 2}, 1.0f, 0.0f},
        {"lifted centre", {0, 0, 0}, 1.0f, 0.2f},
        {"lifted centre, scaled, elsewhere", {-5, 9, 0}, 0.9f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleLiquid& liquid = MakeLiquid(c.at, c.scale, c.centreY);
        for (float fill : {0.8f, 0.45f, 1.0f}) {
            liquid.fillAmount = fill;
            Slide(liquid, 0.7f, 2);  // moving does not change the level
            const glm::vec4 sent = Fill(liquid);
            EXPECT_NEAR(sent.y, c.scale * c.centreY - fill, 1e-4f) << fill;
            EXPECT_NEAR(sent.x, 0.0f, 1e-4f);
            EXPECT_NEAR(sent.z, 0.0f, 1e-4f);
            EXPECT_EQ(sent.w, 0.0f);
            EXPECT_NEAR(liquid.meshRenderer->LiquidFill(), fill - c.scale * c.centreY, 1e-4f) << "what is drawn";
        }
        engine.Destroy(liquid.gameObject());
    }
}

TEST_F(LiquidTest, OffScreenItRestsOnceTheLevelHasRunFiveSeconds) {
    struct Case {
        const char* name;
        double levelTime;  ///< seconds since the level was loaded when the liquid leaves the view
        bool rests;
    };
    const Case cases[] = {{"in the first seconds", 1.0, false}, {"later on", 6.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.time().timeSinceLevelLoad = c.levelTime;
        BubbleLiquid& liquid = MakeLiquid({2, 0, 0});
        Slide(liquid, 0.5f, 5);
        const float tilt = WobbleX(liquid);
        const glm::vec4 fill = Fill(liquid);
        ASSERT_NEAR(tilt, -5.0f * 59.0f / 60.0f * Sway(), 2e-3f);
        ASSERT_GT(std::abs(tilt), 1.0f) << "seen mid-swing";

        // Out of view to the right (the view is 9 units wide each way), still sliding, fuller.
        const glm::vec3 lastSeen = liquid.transform().position();
        liquid.transform().SetPosition({30, 0, 0});
        Frame60();
        Slide(liquid, 0.5f, 5);
        liquid.fillAmount = 0.3f;
        Slide(liquid, 0.5f, 2);
        if (c.rests) {
            EXPECT_EQ(WobbleX(liquid), tilt) << "keeps what it showed";
            EXPECT_EQ(Fill(liquid), fill);
        } else {
            EXPECT_NEAR(WobbleX(liquid), -5.0f * 59.0f / 60.0f * Sway(), 2e-3f) << "still measured";
            EXPECT_NEAR(Fill(liquid).y, -0.3f, 1e-4f);
        }

        // Back in view one frame's slide on from where it was last seen: a liquid that rested
        // measures from there, as if it had never left; one that did not comes from far right.
        liquid.transform().SetPosition(lastSeen + glm::vec3(0.5f * FPS60, 0, 0));
        Frame60();
        EXPECT_NEAR(WobbleX(liquid), (c.rests ? -5.0f * 59.0f / 60.0f : 10.0f * 59.0f / 60.0f) * Sway(), 2e-3f);
        EXPECT_NEAR(Fill(liquid).y, -0.3f, 1e-4f);
        engine.Destroy(liquid.gameObject());
        Frame60();
    }
}

TEST_F(LiquidTest, WhilePausedItShowsWhatItShowed) {
    BubbleLiquid& liquid = MakeLiquid();
    Slide(liquid, -0.5f, 4);
    const float tilt = WobbleX(liquid);
    engine.time().timeScale = 0.0f;
    Slide(liquid, -0.5f, 3);  // a paused level does not move, but the liquid must not divide by 0
    EXPECT_EQ(WobbleX(liquid), tilt);
    engine.time().timeScale = 1.0f;
    Slide(liquid, 0.0f, 1);
    EXPECT_TRUE(std::isfinite(WobbleX(liquid)));
    EXPECT_NEAR(WobbleX(liquid), 10.0f * 59.0f / 60.0f * Sway(), 2e-3f) << "the move made while paused counts at once";
}

TEST_F(LiquidTest, ASteadySlideSwaysTheSurfaceBothWaysAtTheSwingsPace) {
    struct Case {
        const char* name;
        float wobbleSpeedMove;  ///< swings a second
    };
    for (const Case c : {Case{"the default", 5.0f}, Case{"slower, the other way first", -2.0f}}) {
        SCOPED_TRACE(c.name);
        BubbleLiquid& liquid = MakeLiquid({-3, 1, 0});
        liquid.wobbleSpeedMove = c.wobbleSpeedMove;
        Frame60();
        float lowest = 0.0f, highest = 0.0f;
        int turns = 0;
        float before = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {  // one second at a unit a second to the right
            Slide(liquid, 1.0f, 1);
            const float tilt = WobbleX(liquid);
            EXPECT_NEAR(tilt, -10.0f * 59.0f / 60.0f * Sway(c.wobbleSpeedMove), 2e-3f);
            lowest = std::min(lowest, tilt);
            highest = std::max(highest, tilt);
            turns += (tilt > 0.0f) != (before > 0.0f) && frame > 0;
            before = tilt;
        }
        EXPECT_LT(lowest, -9.0f) << "tilted one way";
        EXPECT_GT(highest, 9.0f) << "and the other";
        EXPECT_NEAR(turns, 2 * std::abs(c.wobbleSpeedMove), 1.0f) << "two turns a swing";
        engine.Destroy(liquid.gameObject());
        Frame60();
    }
}

}  // namespace

/*
 * Plays particle bursts in a running engine and checks them through particle counts, the survival
 * of their objects and pixels read back from the drawn frame. The fixture sets up a camera and a
 * seeded random source, System adds a burst with known lifetimes, Step advances the clock and
 * PixelAt probes the frame drawn last. A test changes a system's settings between System and the
 * first Step, because that first frame emits the burst. Expected times are counted in frames of
 * 1/64 second. The seed test at the end stands apart from the fixture and builds a fresh engine
 * for each picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ParticleSystem.h"
#include "support/PixelProbe.h"

namespace {

using namespace engine;
using testing_support::Near;

// A power of two is exact in binary, so frame times add up without rounding: 16 frames are exactly
// 0.25 s and 32 exactly 0.5 s. The tests that check the very frame of a death rely on this.
constexpr float DT = 1.0f / 64.0f;
const Color BACKGROUND = Color::FromHex(0x204060);
const Color ORANGE(1.0f, 0.5f, 0.0f);

/// The level's camera (30 pixels per world unit) over an empty offscreen frame, and a system
/// maker with settings that keep every particle alive for a known while.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : graphics(engine.Service<Graphics>()) {
        // Seeded before a burst is emitted, so the random lifetimes come out the same on each run.
        engine.random().Seed(99);
        auto& object = engine.CreateObject("Main Camera");
        object.transform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
        camera->orthographicSize = 16.0f;
        camera->backgroundColor = BACKGROUND;
    }
    // Lifetimes of 0.25 to 0.5 s mean 16 to 32 frames. The component belongs to the object, so the
    // returned reference must not be used once that object is destroyed; tests that expect this
    // hold a Ref and check it first.
    ParticleSystem& System(SceneObject& object, int count = 12) {
        auto& system = object.AddComponent<ParticleSystem>();
        system.count = count;
        system.lifetime = {0.25f, 0.5f};
        return system;
    }
    ParticleSystem& System(glm::vec3 at = {0, 0, 0}, int count = 12) {
        auto& object = engine.CreateObject("Burst");
        object.transform().SetPosition(at);
        return System(object, count);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(DT);
    }
    // Reads the frame already drawn, so a Step has to come between a change and its probe. The
    // cast drops the fraction to pick the pixel that holds the point.
    Color PixelAt(glm::vec2 world) {
        const glm::vec3 s = camera->WorldToScreenPoint({world, 0});
        return graphics.ReadPixel(int(s.x), int(s.y));
    }

    // Must stay above graphics: members initialise in declaration order, and the constructor gets
    // graphics from the engine.
    Engine engine;
    Graphics& graphics;
    Camera* camera = nullptr;
};

struct EmitCase {
    const char* name;
    bool playOnAwake;
    bool playBeforeThirdFrame;
    int afterFirstFrame, afterThirdFrame;  // in bursts
};

// Systems of earlier cases stay in the scene, which does no harm because counts are read per
// system. Three frames are far below the shortest lifetime of 16, so no death disturbs the count:
// with 12 particles, each_play_adds_a_burst goes from 12 to 24.
TEST_F(ParticleSystemTest, EmitsItsBurstOnItsFirstFrameOrOnPlay) {
    const EmitCase cases[] = {
        {"plays_on_its_first_frame", true, false, 1, 1},
        {"waits_for_play", false, true, 0, 1},
        {"never_played_stays_empty", false, false, 0, 0},
        {"each_play_adds_a_burst", true, true, 1, 2},
    };
    for (const EmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = System();
        system.playOnAwake = c.playOnAwake;
        EXPECT_EQ(system.particleCount(), 0) << "nothing before the first frame";
        Step();
        EXPECT_EQ(system.particleCount(), c.afterFirstFrame * system.count);
        Step();
        if (c.playBeforeThirdFrame) system.Play();
        Step();
        EXPECT_EQ(system.particleCount(), c.afterThirdFrame * system.count);
    }
}

struct StopCase {
    const char* name;
    ParticleSystem::StopAction action;
    bool destroyed;
};
// GoogleTest finds this overload through the argument's namespace when it prints a parameter;
// without it the listing would show the struct's raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ParticleStopTest : public ParticleSystemTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ParticleStopTest, EveryParticleDiesByTheLongestLifetimeAndOnlyDestroyRemovesTheObject) {
    const StopCase c = GetParam();
    // So many that some live into the last frame of the longest lifetime.
    const int count = 200;
    ParticleSystem& system = System({0, 0, 0}, count);
    system.stopAction = c.action;
    // The Ref turns false when the object is destroyed, which makes it the one thing that can
    // still be asked after the last Step.
    Ref<SceneObject> object = &system.gameObject();
    // 0.25 * 64 = 16 and 0.5 * 64 = 32 frames. The steps below stop after frames 15, 31 and 32,
    // just before and just at the limits.
    const int shortest = int(system.lifetime.min / DT), longest = int(system.lifetime.max / DT);

    Step(shortest - 1);
    EXPECT_EQ(system.particleCount(), count) << "none dies before the shortest lifetime";
    Step(longest - shortest);
    ASSERT_TRUE(object) << "kept while particles live";
    // After 31 frames the survivors are those that drew a lifetime from the last 1/64 s of the
    // range, about 0.484 to 0.5 s.
    EXPECT_GT(system.particleCount(), 0);
    EXPECT_LT(system.particleCount(), count);
    Step();
    EXPECT_EQ(bool(object), !c.destroyed);
    if (object) {
        EXPECT_EQ(system.particleCount(), 0);
        // A further second shows that with None an empty system's object stays, rather than going
        // a few frames late.
        Step(64);
        EXPECT_TRUE(object);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleStopTest,
                         ::testing::Values(StopCase{"none_keeps_it", ParticleSystem::StopAction::None, false},
                                           StopCase{"destroy_removes_it", ParticleSystem::StopAction::Destroy, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The root's 0.1 s ends during frame 7 and the child's 0.5 s at frame 32. Frame 16 falls between
// them: the root is empty, yet IsAlive() still counts the child while IsAlive(false) looks at the
// root alone.
TEST_F(ParticleSystemTest, ADestroyingSystemWaitsForTheSystemsBelowIt) {
    ParticleSystem& root = System();
    root.stopAction = ParticleSystem::StopAction::Destroy;
    root.lifetime = {0.1f, 0.1f};
    auto& childObject = engine.CreateObject("Sparks", &root.transform());
    ParticleSystem& child = System(childObject);
    child.lifetime = {0.5f, 0.5f};
    Ref<SceneObject> object = &root.gameObject();

    Step(16);
    EXPECT_EQ(root.particleCount(), 0);
    ASSERT_TRUE(object) << "its child still has particles";
    EXPECT_TRUE(root.IsAlive());
    EXPECT_FALSE(root.IsAlive(false));
    Step(16);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheBurst) {
    // One particle flying right at 3 units/s.
    ParticleSystem& system = System({-6, 0, 0}, 1);
    system.speed = {3, 3};
    system.arcDegrees = 0;
    system.directionDegrees = 0;
    system.startSize = {1, 1};
    system.endSize = 1;
    system.softness = 0;
    system.startColor = system.endColor = ORANGE;
    Step(16);  // a quarter of a second: 0.75 units along
    engine.time().timeScale = 0.0f;
    Step(64);

    EXPECT_EQ(system.particleCount(), 1) << "frozen for twice its lifetime, yet alive";
    EXPECT_TRUE(Near(PixelAt({-5.25f, 0}), ORANGE, 0.05f)) << PixelAt({-5.25f, 0});
    EXPECT_TRUE(Near(PixelAt({-3.0f, 0}), BACKGROUND)) << "where it would be had it flown on";

    engine.time().timeScale = 1.0f;
    // 16 frames before the freeze and 16 after it make 32, the longest lifetime, so the frozen
    // second must not have aged the particle.
    Step(16);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, CopiesRunIndependentlyAndStartFresh) {
    SceneObject& burst = engine.CreateTemplate("Burst");
    ParticleSystem& original = System(burst, 8);
    original.lifetime = {0.5f, 0.5f};
    original.stopAction = ParticleSystem::StopAction::Destroy;

    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation. The copy takes over the 0.5 s
    // lifetime and the Destroy action set on the template above.
    auto& first = Instantiate(burst, {-4, 0, 0}, glm::quat(1, 0, 0, 0));
    Ref<SceneObject> firstRef = &first;
    Step(16);
    // A second copy of the template, and a copy of the running first copy.
    Ref<SceneObject> second = &Instantiate(burst, {4, 0, 0}, glm::quat(1, 0, 0, 0));
    Ref<SceneObject> ofRunning = &Instantiate(first);
    auto count = [](const Ref<SceneObject>& object) { return object->GetComponent<ParticleSystem>()->particleCount(); };
    EXPECT_EQ(count(ofRunning), 0) << "particles are not copied";
    Step();
    ASSERT_TRUE(firstRef && second && ofRunning);
    EXPECT_EQ(count(firstRef), 8);
    EXPECT_EQ(count(second), 8);
    EXPECT_EQ(count(ofRunning), 8) << "one burst of its own";
    EXPECT_EQ(original.particleCount(), 0) << "a template never plays";

    // 16 + 1 + 15 = 32 frames end the first copy. The two later copies are then 16 frames old, and
    // the next 16 end them as well.
    Step(15);  // the first copy's lifetime is over
    EXPECT_FALSE(firstRef);
    ASSERT_TRUE(second);
    ASSERT_TRUE(ofRunning);
    EXPECT_EQ(count(second), 8);
    EXPECT_EQ(count(ofRunning), 8);
    Step(16);
    EXPECT_FALSE(second);
    EXPECT_FALSE(ofRunning);
}

struct FlightCase {
    const char* name;
    float objectTurn, direction, speed, drag, gravity;
    glm::vec2 afterOneSecond;  // from where it was born
};

TEST_F(ParticleSystemTest, DrawsItsColourWhereItsParticlesFlyInWorldSpace) {
    // Drag d from speed v covers v / d * (1 - e^-d) in a second; gravity g falls g / 2.
    const FlightCase cases[] = {
        {"along_the_arc", 0, 0, 2, 0, 0, {2, 0}},
        {"turned_with_the_object", 90, 0, 2, 0, 0, {0, 2}},
        {"arc_pointing_left", 0, 180, 2, 0, 0, {-2, 0}},
        {"slowed_by_drag", 0, 0, 4, 2, 0, {4.0f / 2.0f * (1.0f - std::exp(-2.0f)), 0}},
        {"falling", 0, 0, 0, 0, 3, {0, -1.5f}},
    };
    // With dots of radius 0.5 and a shortest flight of 1.5 units, the background probes below lie
    // clear of the dot.
    const glm::vec2 born(-3, 4);
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = System({born, 0}, 1);
        system.transform().SetEulerAngles({0, 0, c.objectTurn});
        system.lifetime = {5, 5};
        system.arcDegrees = 0;
        system.directionDegrees = c.direction;
        system.speed = {c.speed, c.speed};
        system.drag = c.drag;
        system.gravity = c.gravity;
        system.startSize = {1, 1};
        system.endSize = 1;
        system.softness = 0;
        system.startColor = system.endColor = ORANGE;
        Step();
        // Moved after the birth frame; together with the 63 frames that follow, the flight lasts
        // 64 frames, one second.
        system.transform().SetPosition({6, -6, 0});  // particles stay in the world
        Step(63);

        const glm::vec2 at = born + c.afterOneSecond;
        EXPECT_TRUE(Near(PixelAt(at), ORANGE, 0.05f)) << PixelAt(at);
        if (c.afterOneSecond != glm::vec2(0)) {
            EXPECT_TRUE(Near(PixelAt(born - c.afterOneSecond), BACKGROUND)) << "not the opposite way";
            EXPECT_TRUE(Near(PixelAt(born + 2.0f * c.afterOneSecond), BACKGROUND)) << "not too far";
        }
        EXPECT_TRUE(Near(PixelAt(glm::vec2(6, -6) + c.afterOneSecond), BACKGROUND)) << "not with the moved object";
        // Removed, with a frame to let it take effect, so this dot cannot show up in the next
        // case's probes.
        Destroy(system.gameObject());
        Step();
    }
}

TEST_F(ParticleSystemTest, ASpriteTakesThePlaceOfTheRoundDot) {
    // A square of 2 units reaches its corner at (0.9, 0.9); a round dot that size does not.
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square ? "square sprite" : "round dot");
        ParticleSystem& system = System({0, 0, 0}, 1);
        system.speed = {0, 0};
        system.startSize = {2, 2};
        system.endSize = 1;
        system.softness = 0;
        system.startColor = system.endColor = ORANGE;
        if (square) system.sprite = Sprite::Square();
        Step();
        EXPECT_TRUE(Near(PixelAt({0, 0}), ORANGE, 0.05f));
        // The probe is 0.9 * 1.414 = 1.27 units from the centre: outside a dot of radius 1, inside
        // a square of half side 1.
        EXPECT_EQ(Near(PixelAt({0.9f, 0.9f}), ORANGE, 0.05f), square);
        Destroy(system.gameObject());
        Step();
    }
}

TEST(ParticleSystemSeedTest, ASeededEngineReplaysTheSameBurst) {
    // The drawn burst around the origin after a few frames, from an engine seeded with `seed`.
    const auto picture = [](uint32_t seed) {
        Engine engine;
        engine.random().Seed(seed);
        auto& graphics = engine.Service<Graphics>();
        auto& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().orthographicSize = 16.0f;
        auto& system = engine.CreateObject("Burst").AddComponent<ParticleSystem>();
        system.count = 30;
        system.speed = {1, 6};
        system.lifetime = {1, 1};
        for (int i = 0; i < 10; ++i) engine.Frame(DT);
        std::vector<Color> pixels;
        // 60 pixels to each side of the centre (270, 480) are 2 units. In 10 frames the fastest
        // particle, at 6 units/s, flies at most about 0.94 from its launch speed.
        for (int y = 420; y < 540; ++y)
            for (int x = 210; x < 330; ++x) pixels.push_back(graphics.ReadPixel(x, y));
        return pixels;
    };
    EXPECT_TRUE(picture(5) == picture(5));
    EXPECT_FALSE(picture(5) == picture(6));
}

}  // namespace

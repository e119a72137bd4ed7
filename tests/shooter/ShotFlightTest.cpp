// A shot flies exactly the line the aim line draws: the shot rule on top of the physics world,
// checked against the same circle casts the aim line makes.
#include "shooter/ShotFlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsFixture;

namespace {

constexpr float WALL_X = 8.5f;  // wall centres; 0.5 thick, so their inner faces are at +-8.25
constexpr float WALL_THICKNESS = 0.5f;

/// Projectiles as the game fires them, under the game's shot rule.
class ShotFlightTest : public PhysicsFixture {
protected:
    ShotFlightTest() { ShotFlight::InstallIn(world()); }

    void SideWalls() {
        Wall({-WALL_X, 0}, {WALL_THICKNESS, 400});
        Wall({WALL_X, 0}, {WALL_THICKNESS, 400});
    }
};

// The path the aim line draws: a cast, then mirror and restart 0.05 off the surface.
std::vector<glm::vec2> CastPath(glm::vec2 origin, glm::vec2 direction, int casts, uint32_t mask) {
    std::vector<glm::vec2> contacts;
    for (int i = 0; i < casts; ++i) {
        RaycastHit2D hit = Physics2D::CircleCast(origin, 0.5f, direction, std::numeric_limits<float>::infinity(), mask);
        if (!hit) break;
        contacts.push_back(hit.centroid);
        direction = direction - 2.0f * glm::dot(direction, hit.normal) * hit.normal;
        origin = hit.centroid + hit.normal / 20.0f;
    }
    return contacts;
}

class ShotCastPredictionTest : public ShotFlightTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShotCastPredictionTest, ACastPathWithTwoReboundsPredictsTheThirdContact) {
    SideWalls();
    Wall({0, 40}, {40, 0.5f});  // a ceiling, so steep shots end too
    const float angle = glm::radians(GetParam());
    const glm::vec2 from{-3.0f, -12.0f};
    const glm::vec2 direction{std::sin(angle), std::cos(angle)};
    const auto predicted = CastPath(from, direction, 3, LayerMask::Of(Layers::Walls));
    ASSERT_EQ(predicted.size(), 3u);

    auto& shot = Projectile(from, direction);
    auto& log = *shot.GetComponent<ContactLog>();
    for (int frame = 0; frame < 400 && log.entries.size() < 3; ++frame) Frames();
    ASSERT_EQ(log.entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LT(glm::distance(log.entries[i].position, predicted[i]), 0.05f)
            << "contact " << i << " at " << log.entries[i].position.x << "," << log.entries[i].position.y
            << " predicted " << predicted[i].x << "," << predicted[i].y;
}

INSTANTIATE_TEST_SUITE_P(Angles, ShotCastPredictionTest, ::testing::Values(20.0f, 35.0f, 50.0f, 65.0f, 80.0f));

// Off a mirror at 45 degrees the shot turns from straight up to straight left, and within the same
// step comes to two circles: one met at a slant that the casts (restarting 0.05 off the mirror)
// touch first, and one met head on five thousandths later. The shot touches the one the casts do.
TEST_F(ShotFlightTest, AfterAReboundTheShotFliesOnFromTheClearanceAsTheCastsDo) {
    const glm::vec2 turn{9.5f, 0.0f};  // where the centre meets the mirror
    const glm::vec2 normal = glm::normalize(glm::vec2(-1.0f, -1.0f));
    Wall(turn - 0.75f * normal, {0.5f, 10.0f}, Layers::Walls, 45.0f);
    const glm::vec2 restart = turn + 0.05f * normal;
    const float entered = restart.x - 0.3f;  // where the casts' centre enters the slanted circle
    auto& slanted = Circle({entered - std::sqrt(1.0f - 0.81f), restart.y + 0.9f});
    auto& headOn = Circle({entered - 0.005f - 1.0f, restart.y});
    const glm::vec2 from{turn.x, -5.0f};
    const auto predicted = CastPath(from, {0, 1}, 2, LayerMask::Of(Layers::Default, Layers::Walls));
    ASSERT_EQ(predicted.size(), 2u);
    ASSERT_LT(glm::distance(predicted[0], turn), 1e-4f);

    auto& shot = Projectile(from, {0, 1});
    auto& log = *shot.GetComponent<ContactLog>();
    for (int frame = 0; frame < 100 && log.entries.size() < 2; ++frame) Frames();
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].collision.gameObject, &slanted);
    EXPECT_NE(log.entries[1].collision.gameObject, &headOn);
    EXPECT_LT(glm::distance(log.entries[1].position, predicted[1]), 1e-3f);
}

// Into the corner under the ceiling: the shot meets the ceiling and the side wall (where the centre
// turns at x 7.75) within a step, both at once when one is within Box2D's skin as it meets the
// other. Each touch is where the casts put it, and the shot flies on from the second as they do.
class ShotCornerTest : public ShotFlightTest, public ::testing::WithParamInterface<float> {};

TEST_P(ShotCornerTest, AShotIntoACornerTouchesBothWallsWhereTheCastsSay) {
    SideWalls();
    Wall({0, 40}, {40, 0.5f});  // its face at 39.75: the centre turns at 39.25
    const float angle = glm::radians(10.0f);
    const glm::vec2 direction{std::sin(angle), std::cos(angle)};
    const glm::vec2 from = glm::vec2(GetParam(), 39.25f) - (51.25f / direction.y) * direction;
    const auto predicted = CastPath(from, direction, 3, LayerMask::Of(Layers::Walls));
    ASSERT_EQ(predicted.size(), 3u);
    ASSERT_LT(glm::distance(predicted[0], predicted[1]), 33.0f * FIXED) << "the corner touches should be a step apart";

    auto& shot = Projectile(from, direction);
    auto& log = *shot.GetComponent<ContactLog>();
    for (int frame = 0; frame < 400 && log.entries.size() < 3; ++frame) Frames();
    ASSERT_EQ(log.entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LT(glm::distance(log.entries[i].position, predicted[i]), 1e-3f)
            << "contact " << i << " at " << log.entries[i].position.x << "," << log.entries[i].position.y
            << " predicted " << predicted[i].x << "," << predicted[i].y;
}

// Where the straight path meets the ceiling: well before the side wall, just before it, and just
// past it (the side wall comes first, with the ceiling already within Box2D's skin).
INSTANTIATE_TEST_SUITE_P(CeilingTouches, ShotCornerTest, ::testing::Values(7.7f, 7.745f, 7.751f));

// Box2D aborts on bodies made or destroyed inside its step: handlers run after it.
class Reshaper : public Behaviour<Reshaper> {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (auto* body = c.rigidbody) body->SetEnabled(false);
        auto& made = gameObject().engine().CreateObject("Debris");
        made.AddComponent<CircleCollider2D>();
        made.AddComponent<Rigidbody2D>();
        ++calls;
    }
    int calls = 0;
};

TEST_F(ShotFlightTest, HandlersMayChangeTheWorld) {
    auto& wall = Wall({3, 0}, {0.5f, 10});
    auto& reshaper = wall.AddComponent<Reshaper>();
    auto& shot = Projectile({0, 0}, {1, 0});
    Frames(10);
    EXPECT_EQ(reshaper.calls, 1);
    EXPECT_FALSE(shot.GetComponent<Rigidbody2D>()->isActiveAndEnabled());
    EXPECT_NEAR(shot.transform().position().x, 3 - 0.25f - 0.5f, 1e-3f) << "stopped where it touched";
}

// Within one step the shot would meet one circle at a slant and, five thousandths further on,
// another head on: it touches the one it met first, as a cast along the same line says.
TEST_F(ShotFlightTest, OfTwoThingsMetInOneStepTheShotTouchesTheFirst) {
    // The slanted one 0.9 off the line is entered 0.436 before its centre's x.
    const float slantedX = 6.6f, entered = slantedX - std::sqrt(1.0f - 0.81f);
    auto& slanted = Circle({slantedX, 0.9f});
    auto& headOn = Circle({entered + 0.005f + 1.0f, 0.0f});
    ASSERT_EQ(&Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}).collider->gameObject(), &slanted);

    auto& shot = Projectile({0, 0}, {1, 0});
    Frames(20);
    const auto& log = shot.GetComponent<ContactLog>()->entries;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].collision.gameObject, &slanted);
    EXPECT_NEAR(log[0].position.x, entered, 1e-3f);
    EXPECT_NE(log[0].collision.gameObject, &headOn);
}

struct GrazeCase {
    const char* name;
    RigidbodyType2D target;
    float overlap;             // the deepest the shot's circle passes into the target's; < 0 passes clear
    float targetSpeed = 0.0f;  // along the shot
};
void PrintTo(const GrazeCase& c, std::ostream* os) { *os << c.name; }

class ShotGrazeTest : public ShotFlightTest, public ::testing::WithParamInterface<GrazeCase> {};

// A shot moves 0.66 a step (less against a target moving along with it). Placed so that its
// deepest pass into the target falls halfway between two steps, neither step overlaps it: only
// continuous collision can see the touch, exactly as a circle cast along the same line does.
TEST_P(ShotGrazeTest, AShotTouchesWhatItsCircleSweepsIntoHoweverShallowAndNothingItMisses) {
    const GrazeCase c = GetParam();
    const float step = (33.0f - c.targetSpeed) * FIXED;
    const glm::vec2 centre{10.5f * step, 1.0f - c.overlap};
    auto& target = Circle(centre);
    target.AddComponent<ContactLog>();
    if (c.target != RigidbodyType2D::Static) {
        auto& body = target.AddComponent<Rigidbody2D>();
        body.SetBodyType(c.target);
        body.SetGravityScale(0.0f);
        body.SetMass(12.0f);
        body.SetVelocity({c.targetSpeed, 0.0f});
    }
    ASSERT_EQ(static_cast<bool>(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0})), c.overlap > 0.0f);

    auto& shot = Projectile({0, 0}, {1, 0});
    Frames(20);
    const auto& log = shot.GetComponent<ContactLog>()->entries;
    if (c.overlap < 0.0f) {
        EXPECT_TRUE(log.empty());
        return;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].collision.gameObject, &target);
    EXPECT_EQ(target.GetComponent<ContactLog>()->entries.size(), 1u);
    // A target that moves (or is pushed) is reported where it ended the step, not where it was touched.
    if (c.target != RigidbodyType2D::Dynamic && c.targetSpeed == 0.0f) {
        EXPECT_NEAR(glm::distance(log[0].position, centre), 1.0f, 1e-3f) << "reported where the two touch";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, ShotGrazeTest,
    ::testing::Values(GrazeCase{"StaticBarely", RigidbodyType2D::Static, 0.002f},
                      GrazeCase{"StaticShallow", RigidbodyType2D::Static, 0.014f},
                      GrazeCase{"StaticDeep", RigidbodyType2D::Static, 0.2f},
                      GrazeCase{"KinematicShallow", RigidbodyType2D::Kinematic, 0.01f},
                      GrazeCase{"DynamicShallow", RigidbodyType2D::Dynamic, 0.01f},
                      GrazeCase{"KinematicMovingAlongShallow", RigidbodyType2D::Kinematic, 0.01f, 10.0f},
                      GrazeCase{"StaticClear", RigidbodyType2D::Static, -0.002f},
                      GrazeCase{"KinematicClear", RigidbodyType2D::Kinematic, -0.002f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

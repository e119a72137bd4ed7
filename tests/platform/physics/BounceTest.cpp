// Shots rebound off walls as the aim line predicts: mirror-true, at constant speed, never
// through a wall, and along the path that circle casts trace.
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsFixture;

namespace {

constexpr float WALL_X = 8.5f;  // wall centres; 0.5 thick, so their inner faces are at +-8.25
constexpr float WALL_THICKNESS = 0.5f;
constexpr float INNER_FACE = WALL_X - WALL_THICKNESS / 2;

float AngleBetween(glm::vec2 a, glm::vec2 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

class BounceTest : public PhysicsFixture {
protected:
    void SideWalls() {
        Wall({-WALL_X, 0}, {WALL_THICKNESS, 400});
        Wall({WALL_X, 0}, {WALL_THICKNESS, 400});
    }
};

// Angles from the vertical: 5 degrees is nearly straight up (rare, long flights between walls),
// 88.5 nearly horizontal (the shot meets the walls almost head on).
class BounceAngleTest : public BounceTest, public ::testing::WithParamInterface<float> {};

TEST_P(BounceAngleTest, ReboundsAreMirrorTrueAtConstantSpeedAndNeverPassAWall) {
    SideWalls();
    const float angle = glm::radians(GetParam());
    auto& shot = Projectile({0, -150}, {std::sin(angle), std::cos(angle)});
    auto& body = *shot.GetComponent<Rigidbody2D>();
    auto& log = *shot.GetComponent<ContactLog>();

    float widest = 0.0f;
    for (int frame = 0; frame < 600 && log.entries.size() < 6; ++frame) {
        Frames();
        widest = std::max(widest, std::abs(shot.transform().position().x));
        ASSERT_NEAR(glm::length(body.velocity()), 33.0f, 0.33f) << "frame " << frame;
    }
    ASSERT_GE(log.entries.size(), 2u) << "the shot should have met both walls";
    EXPECT_LT(widest, INNER_FACE - 0.5f + 0.06f) << "the centre stays a radius (plus clearance) inside the walls";

    for (const auto& hit : log.entries) {
        const glm::vec2 incoming = hit.collision.relativeVelocity;
        const glm::vec2 mirrored{-incoming.x, incoming.y};
        EXPECT_LT(AngleBetween(hit.velocity, mirrored), 0.5f) << "at x " << hit.position.x;
        EXPECT_NEAR(std::abs(hit.collision.normal.x), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.velocity), 33.0f, 0.33f);
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, BounceAngleTest,
                         ::testing::Values(5.0f, 15.0f, 30.0f, 45.0f, 60.0f, 72.5f, 80.0f, 85.0f, 88.5f, 89.5f));

TEST_F(BounceTest, ThinWallStopsAHeadOnShot) {
    // 33 units/s moves 0.66 a step: more than the wall's thickness, so only continuous
    // collision keeps it out.
    Wall({6, 0}, {0.1f, 20});
    auto& shot = Projectile({0, 0}, {1, 0});
    Frames(50);
    EXPECT_LT(shot.transform().position().x, 6.0f);
    EXPECT_LT(shot.GetComponent<Rigidbody2D>()->velocity().x, -32.0f);
}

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

class CastPredictionTest : public BounceTest, public ::testing::WithParamInterface<float> {};

TEST_P(CastPredictionTest, ACastPathWithTwoReboundsPredictsTheThirdContact) {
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

INSTANTIATE_TEST_SUITE_P(Angles, CastPredictionTest, ::testing::Values(20.0f, 35.0f, 50.0f, 65.0f, 80.0f));

// Off a mirror at 45 degrees the shot turns from straight up to straight left, and within the same
// step comes to two circles: one met at a slant that the casts (restarting 0.05 off the mirror)
// touch first, and one met head on five thousandths later. The shot touches the one the casts do.
TEST_F(BounceTest, AfterAReboundTheShotFliesOnFromTheClearanceAsTheCastsDo) {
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
class CornerTest : public BounceTest, public ::testing::WithParamInterface<float> {};

TEST_P(CornerTest, AShotIntoACornerTouchesBothWallsWhereTheCastsSay) {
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
INSTANTIATE_TEST_SUITE_P(CeilingTouches, CornerTest, ::testing::Values(7.7f, 7.745f, 7.751f));

}  // namespace

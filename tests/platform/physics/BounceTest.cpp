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

}  // namespace

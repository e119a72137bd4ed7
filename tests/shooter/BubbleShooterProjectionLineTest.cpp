// The aim line: the projection's casts (straight hits, wall rebounds, the cast limit, no
// projectile) and the line the shooter draws with it while the player aims.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/SourceBubble.h"
#include "data/BubbleData.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/render/LineRenderer.h"
#include "shooter/BubbleShooterProjectionLine.h"
#include "support/BoardFixture.h"
#include "support/ShootingFixture.h"

namespace {

using testing_support::BoardFixture;
using Projection = BubbleShooterProjectionLine::Projection;

constexpr float EPS = 1e-4f;

void ExpectPoint(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
}

/// Projections made at the far board of the level, with the mask the level's shooter casts with.
class ProjectionTest : public BoardFixture {
protected:
    void SetUp() override {
        auto* line = GameManager::Instance->Shooter()->GetComponent<BubbleShooterProjectionLine>();
        ASSERT_NE(line, nullptr) << "the shooter template carries no aim line";
        mask = line->LayerMask();
    }
    /// A bubble as the magazine holds it: collider off, no body.
    Bubble& Loaded(glm::vec2 at) {
        engine::SceneObject& object = engine.Instantiate(*GameManager::Instance->Prefabs().BubblePrefab(),
                                                         glm::vec3(at, 0.0f), glm::quat(1, 0, 0, 0));
        auto& bubble = *object.GetComponent<Bubble>();
        bubble.Initialize(Colour(0));
        bubble.EnableCollisions(false);
        return bubble;
    }
    Projection Cast(glm::vec2 from, glm::vec2 direction, uint32_t maxBounces) {
        return BubbleShooterProjectionLine::GetProjection(from, direction, &Loaded(from), maxBounces, mask);
    }
    /// A rail like the arena's: half a unit thick, tall, on the walls layer.
    void Wall(float x) {
        auto& wall = Make("Wall");
        wall.SetLayer(engine::Layers::Walls);
        wall.transform().SetPosition({x, 0.0f, 0.0f});
        wall.transform().SetLocalScale({0.5f, 100.0f, 1.0f});
        wall.AddComponent<engine::BoxCollider2D>();
    }

    uint32_t mask = 0;
};

struct StraightCase {
    const char* name;
    bool atSource;  // else at the bubble hanging below the source
    float offset;   // of the shot's line across from the target's centre
};
void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

class StraightShotTest : public ProjectionTest, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(StraightShotTest, EndsWhereTheShotFirstTouchesTheTargetAndNamesIt) {
    const StraightCase c = GetParam();
    // A source of radius 1 with one bubble hanging below it.
    BubbleFormation& formation = Place(Record({AtXY({0.0f, -1.5f}, 0)}));
    Bubble* bubble = BubbleNear(formation, BOARD + glm::vec2(0.0f, -1.5f));
    ASSERT_NE(bubble, nullptr);
    auto* source = formation.GetComponentInChildren<SourceBubble>();
    ASSERT_NE(source, nullptr);
    IGetHitByBubbles* target = c.atSource ? static_cast<IGetHitByBubbles*>(source) : bubble;
    const glm::vec2 centre =
        c.atSource ? glm::vec2(source->transform().position()) : glm::vec2(bubble->transform().position());
    const float reach = (c.atSource ? 1.0f : 0.5f) + 0.5f;  // the target's radius and the shot's

    const glm::vec2 from = centre + glm::vec2(c.offset, -8.0f);
    const Projection projection = Cast(from, {0.0f, 1.0f}, 3);

    ASSERT_EQ(projection.points.size(), 2u);
    ExpectPoint(projection.points[0], from, "the projectile");
    const float below = std::sqrt(reach * reach - c.offset * c.offset);
    ExpectPoint(projection.points[1], centre + glm::vec2(c.offset, -below), "the contact");
    EXPECT_EQ(projection.target, target);
}

INSTANTIATE_TEST_SUITE_P(Targets, StraightShotTest,
                         ::testing::Values(StraightCase{"HeadOnAtABubble", false, 0.0f},
                                           StraightCase{"OffCentreAtABubble", false, -0.6f},
                                           // Past the bubble's side, onto the bigger source above it.
                                           StraightCase{"PastTheBubbleAtTheSource", true, -1.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WallsCase {
    const char* name;
    bool leftWall;
    uint32_t maxBounces;
    size_t points;  // how much of the path between two walls the line shows
};
void PrintTo(const WallsCase& c, std::ostream* os) { *os << c.name; }

class WallsProjectionTest : public ProjectionTest, public ::testing::WithParamInterface<WallsCase> {};

TEST_P(WallsProjectionTest, MirrorsOffEachWallFromJustOffItUntilTheCastsRunOutOrMeetNothing) {
    const WallsCase c = GetParam();
    // Rails centred 3 either side: their inner faces are 2.75 out, so the shot's centre turns at 2.25.
    if (c.leftWall) Wall(BOARD.x - 3.0f);
    Wall(BOARD.x + 3.0f);
    const glm::vec2 from = BOARD + glm::vec2(0.0f, -5.0f);
    const Projection projection = Cast(from, glm::normalize(glm::vec2(1.0f, 1.0f)), c.maxBounces);

    // At 45 degrees each leg rises as far as it crosses; every leg after the first starts 0.05 off
    // the wall it left, so it crosses (and rises) 4.5 - 0.05.
    const float turn = 2.25f, leg = 2.0f * turn - 0.05f;
    const std::vector<glm::vec2> path = {from, from + glm::vec2(turn, turn), from + glm::vec2(-turn, turn + leg),
                                         from + glm::vec2(turn, turn + 2.0f * leg)};
    ASSERT_EQ(projection.points.size(), c.points);
    for (size_t i = 0; i < c.points; ++i) ExpectPoint(projection.points[i], path[i], "point " + std::to_string(i));
    EXPECT_EQ(projection.target, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Walls, WallsProjectionTest,
                         ::testing::Values(WallsCase{"BetweenTwoWallsThreeCastsMakeFourPoints", true, 3, 4},
                                           WallsCase{"TwoCastsStopAtTheSecondWall", true, 2, 3},
                                           WallsCase{"NoCastsLeaveOnlyTheProjectile", true, 0, 1},
                                           WallsCase{"AReboundIntoNothingEndsAtTheWall", false, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectionTest, NoCastsMeansNoTargetEvenAimedStraightAtABubble) {
    Place(Record({AtXY({0.0f, -1.5f}, 0)}));
    const glm::vec2 from = BOARD + glm::vec2(0.0f, -8.0f);
    const Projection projection = Cast(from, {0.0f, 1.0f}, 0);
    ASSERT_EQ(projection.points.size(), 1u);
    ExpectPoint(projection.points[0], from, "the projectile");
    EXPECT_EQ(projection.target, nullptr);
}

TEST_F(ProjectionTest, NoProjectileOrOneBeingDestroyedProjectsNothing) {
    Place(Record({AtXY({0.0f, -1.5f}, 0)}));
    const glm::vec2 from = BOARD + glm::vec2(0.0f, -8.0f);
    Projection projection = BubbleShooterProjectionLine::GetProjection(from, {0.0f, 1.0f}, nullptr, 3, mask);
    EXPECT_TRUE(projection.points.empty());
    EXPECT_EQ(projection.target, nullptr);

    Bubble& going = Loaded(from);
    engine.Destroy(going.gameObject());  // still there until the end of the frame
    projection = BubbleShooterProjectionLine::GetProjection(from, {0.0f, 1.0f}, &going, 3, mask);
    EXPECT_TRUE(projection.points.empty());
    EXPECT_EQ(projection.target, nullptr);
}

/// Level 2 of the shooting set (two shots, two loaded), aimed with the pointer.
class AimLineTest : public testing_support::ShootingFixture {
protected:
    void SetUp() override {
        StartLevel(1);
        WaitWarmUp();
        auto* component = Shooter().GetComponent<BubbleShooterProjectionLine>();
        ASSERT_NE(component, nullptr);
        ASSERT_NE(component->Line(), nullptr);
        line = component->Line();
    }
    Bubble* Top() const { return dynamic_cast<Bubble*>(Magazine().TopBubble()); }
    bool Shown() const { return line->positionCount() >= 2; }

    engine::LineRenderer* line = nullptr;
};

TEST_F(AimLineTest, ShowsOnlyWhileAimingAndGoesTheFrameTheAimIsDroppedOrTheShotFired) {
    const glm::vec2 high = Above(8.0f), low = Above(-3.0f);
    Step();
    EXPECT_EQ(line->positionCount(), 0) << "idle";

    PressAt(high);
    Step();
    ASSERT_TRUE(Shown()) << "aiming";
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(line->GetPosition(0), Top()->transform().position()) << "from the loaded projectile";

    MoveTo(low);
    Step();
    EXPECT_EQ(line->positionCount(), 0) << "dragged below the aiming threshold";
    MoveTo(high);
    Step();
    EXPECT_TRUE(Shown()) << "aiming again";

    ReleaseAt(high);
    Step();
    EXPECT_TRUE(Shooter().SomethingIsBeingShot());
    EXPECT_EQ(line->positionCount(), 0) << "the frame of the shot";
    Step(5);
    EXPECT_EQ(line->positionCount(), 0) << "while the shot flies";
}

TEST_F(AimLineTest, StartsAtTheNextProjectileWhileItGlidesInAndGoesWhenNoShotIsLeft) {
    PressAt(Above(8.0f));
    Step();
    ASSERT_TRUE(Shown());
    const float force = Manager().Config().BubbleShootForce();
    // Fired past the shooter, which goes on aiming under the held finger.
    ASSERT_NE(Magazine().Shoot({1.0f, 0.0f}, force), nullptr);
    Step();
    ASSERT_EQ(Shooter().State(), BubbleShooter::ShooterState::Aiming);
    ASSERT_NE(Top(), nullptr);
    const glm::vec3 gliding = Top()->transform().position();
    EXPECT_NE(gliding, Magazine().transform().position()) << "the next projectile should still be on its way";
    ASSERT_TRUE(Shown());
    EXPECT_EQ(line->GetPosition(0), gliding);

    ASSERT_NE(Magazine().Shoot({-1.0f, 0.0f}, force), nullptr);
    ASSERT_EQ(Magazine().Count(), 0u);
    Step();
    ASSERT_EQ(Shooter().State(), BubbleShooter::ShooterState::Aiming);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(AimLineTest, RunsFromTheProjectilesLineColourToHalfwayToOpaqueWhite) {
    struct Case {
        const char* name;
        engine::Color colour;
        engine::Color end;
    } cases[] = {{"red", {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.5f, 1.0f}},
                 {"clear blue-grey", {0.2f, 0.4f, 0.6f, 0.0f}, {0.6f, 0.7f, 0.8f, 0.5f}}};
    PressAt(Above(8.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Top(), nullptr);
        Top()->Initialize(std::make_shared<const BubbleData>(engine::Material{}, c.colour, nullptr));
        Step();
        ASSERT_TRUE(Shown());
        EXPECT_EQ(line->startColor, c.colour);
        EXPECT_NEAR(line->endColor.r, c.end.r, EPS);
        EXPECT_NEAR(line->endColor.g, c.end.g, EPS);
        EXPECT_NEAR(line->endColor.b, c.end.b, EPS);
        EXPECT_NEAR(line->endColor.a, c.end.a, EPS);
    }
}

}  // namespace

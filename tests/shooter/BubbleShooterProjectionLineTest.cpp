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
#include "bubbles/IProjectile.h"
#include "bubbles/SourceBubble.h"
#include "data/BubbleData.h"
#include "data/FormationAsset.h"
#include "game/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/events/Connections.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsMaterial2D.h"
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
    bool bursts;    // the shot is used up at the line's end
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
    std::vector<glm::vec2> path = {from};
    for (int i = 0; i < 8; ++i)
        path.push_back(from + glm::vec2(i % 2 == 0 ? turn : -turn, turn + static_cast<float>(i) * leg));
    ASSERT_EQ(projection.points.size(), c.points);
    for (size_t i = 0; i < c.points; ++i) ExpectPoint(projection.points[i], path[i], "point " + std::to_string(i));
    EXPECT_EQ(projection.target, nullptr);
    EXPECT_EQ(projection.bursts, c.bursts);
    EXPECT_FALSE(projection.landing.has_value());
}

INSTANTIATE_TEST_SUITE_P(Walls, WallsProjectionTest,
                         ::testing::Values(WallsCase{"BetweenTwoWallsThreeCastsMakeFourPoints", true, 3, 4, false},
                                           WallsCase{"TwoCastsStopAtTheSecondWall", true, 2, 3, false},
                                           WallsCase{"NoCastsLeaveOnlyTheProjectile", true, 0, 1, false},
                                           // Five touches of walls use a shot up at the fifth.
                                           WallsCase{"TheFifthWallTouchBurstsTheShot", true, 8, 6, true},
                                           WallsCase{"AReboundIntoNothingBurstsAtTheWall", false, 3, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An arena like the level's: side rails 3 out, a ceiling 6 above the board and a floor 10 below,
// the shot fired from 8 below. Each case is projected and then flown with real Box2D: the shot
// must burst (or not) where the line says, and a shot into open space bursts at the ceiling
// instead of bouncing down through the shooter and back for seconds.
TEST_F(ProjectionTest, AShotWithNothingAheadBurstsWhereTheLineMarksIt) {
    struct Case {
        const char* name;
        glm::vec2 direction;
        bool bubbleOverhead;  // a formation hanging in the way, 3 above the board
        size_t points;
        bool bursts;
    };
    const Case cases[] = {
        {"straight up into open space bursts at the ceiling", {0.0f, 1.0f}, false, 2, true},
        // Off the right rail, the ceiling and, still above the shooter, the left rail: from there
        // it would go on under where it was fired from.
        {"a steep bank bursts at the rebound that would send it under the shooter", {0.3f, 1.0f}, false, 4, true},
        {"straight up at a bubble sticks under it", {0.0f, 1.0f}, true, 2, false},
    };
    auto rail = [&](glm::vec2 at, glm::vec2 size) {
        auto& wall = Make("Rail");
        wall.SetLayer(engine::Layers::Walls);
        wall.transform().SetPosition({BOARD + at, 0.0f});
        wall.transform().SetLocalScale({size, 1.0f});
        // The arena's rails give every bit of a shot's speed back.
        wall.AddComponent<engine::BoxCollider2D>().SetSharedMaterial({.friction = 0.0f, .bounciness = 1.0f});
    };
    rail({-3.0f, 0.0f}, {0.5f, 40.0f});
    rail({3.0f, 0.0f}, {0.5f, 40.0f});
    rail({0.0f, 6.0f}, {6.5f, 0.5f});
    rail({0.0f, -10.0f}, {6.5f, 0.5f});
    const glm::vec2 from = BOARD + glm::vec2(0.0f, -8.0f);
    const float speed = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleFormation* formation =
            c.bubbleOverhead
                ? &Place(Record({AtXY({0.0f, 0.0f}, 0)}, {0.0f, 1.5f}, 1.0f, FormationAsset::BodyType::Fixed),
                         BOARD + glm::vec2(0.0f, 2.0f))
                : nullptr;
        const glm::vec2 direction = glm::normalize(c.direction);
        const Projection projection = Cast(from, direction, 5);
        ASSERT_EQ(projection.points.size(), c.points);
        EXPECT_EQ(projection.bursts, c.bursts);
        EXPECT_EQ(projection.landing.has_value(), !c.bursts);

        bool died = false;
        glm::vec2 diedAt(0.0f);
        Bubble& shot = Fire(0, from, speed * direction);
        const engine::Ref<engine::SceneObject> object = shot.gameObject();
        engine::Connections connections;
        connections += IProjectile::OnDied.Subscribe([&] {
            died = true;
            diedAt = glm::vec2(object->transform().position());
        });
        // The whole flight to the line's end, and a little more.
        float length = 0.0f;
        for (size_t i = 1; i < projection.points.size(); ++i)
            length += glm::distance(projection.points[i - 1], projection.points[i]);
        const int frames = static_cast<int>(std::ceil((length / speed + 0.25f) / DT));
        StepUntil([&] { return died || (object && shot.FormationAttachedTo()); }, frames);
        EXPECT_EQ(died, c.bursts);
        if (c.bursts) {
            EXPECT_LT(glm::distance(diedAt, projection.points.back()), 1e-3f)
                << "burst at the line's end, not at (" << diedAt.x << ", " << diedAt.y << ")";
        } else {
            ASSERT_TRUE(object && shot.FormationAttachedTo()) << "the shot should have stuck";
            ExpectPoint(glm::vec2(shot.transform().position()), *projection.landing, "landed in the ghost's slot");
        }
        connections.Clear();
        if (object) engine.Destroy(*object);
        if (formation) engine.Destroy(formation->gameObject());
        Step();
    }
}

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

// Overlap and circle-cast queries: exact geometry at the edges, masks, and which colliders are
// in the world at all.
#include "PhysicsFixture.h"

using namespace engine;
using testing_support::PhysicsFixture;

namespace {

// Places a few colliders, asks Physics2D for overlaps or a circle cast, and compares the answer
// with geometry worked out by hand. Many tests don't step the world at all, since queries must see
// the scene as it stands at the call. The overlap table is the exception: its rows share one
// world, so each is cleared by a frame before the next.
class QueryTest : public PhysicsFixture {};

struct OverlapCase {
    const char* name;
    glm::vec2 other;  // centre of a radius-0.5 circle; the query is at the origin
    int layer;
    bool disabled;
    bool destroyed;  // marked for destruction this frame
    uint32_t mask;
    bool found;
};

// The neighbour query of the game: a radius-0.5 bubble looks 1.15 x 0.5 around its centre.
const OverlapCase kOverlapCases[] = {
    {"touching at 1.0", {1.0f, 0.0f}, Layers::AttachedBubbles, false, false, Physics2D::DefaultRaycastLayers, true},
    {"diagonal touching", {0.6f, 0.8f}, Layers::AttachedBubbles, false, false, Physics2D::DefaultRaycastLayers, true},
    {"edge exactly at reach", {1.075f, 0.0f}, Layers::Default, false, false, Physics2D::DefaultRaycastLayers, true},
    {"just out of reach", {1.076f, 0.0f}, Layers::Default, false, false, Physics2D::DefaultRaycastLayers, false},
    {"layer 2 left out by default",
     {1.0f, 0.0f},
     Layers::IgnoreRaycast,
     false,
     false,
     Physics2D::DefaultRaycastLayers,
     false},
    {"layer 2 asked for", {1.0f, 0.0f}, Layers::IgnoreRaycast, false, false, LayerMask::Of(Layers::IgnoreRaycast), true},
    {"layer outside the mask", {1.0f, 0.0f}, Layers::Walls, false, false, LayerMask::Of(Layers::AttachedBubbles), false},
    {"disabled collider", {1.0f, 0.0f}, Layers::Default, true, false, Physics2D::DefaultRaycastLayers, false},
    {"marked for destruction", {1.0f, 0.0f}, Layers::Default, false, true, Physics2D::DefaultRaycastLayers, true},
};

TEST_F(QueryTest, OverlapCircleAllDecidesEdgesExactly) {
    for (const OverlapCase& c : kOverlapCases) {
        SCOPED_TRACE(c.name);
        auto& other = Circle(c.other, 0.5f, c.layer);
        auto* collider = other.GetComponent<CircleCollider2D>();
        if (c.disabled) collider->SetEnabled(false);
        if (c.destroyed) Destroy(other);
        // The query radius is 0.575 and the other circle's 0.5, so the reach between centres is
        // 1.075. The row at exactly 1.075 must be found and the one at 1.076 must not.
        const auto all = Physics2D::OverlapCircleAll({0, 0}, 1.15f * 0.5f, c.mask);
        EXPECT_EQ(all.size(), c.found ? 1u : 0u);
        EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.15f * 0.5f, c.mask), c.found ? collider : nullptr);
        if (!c.destroyed) Destroy(other);
        Frames();  // the end of the frame takes it out of the world
        // Asked with every layer, so that a mask can't hide a collider left behind to spoil the
        // next row.
        EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1.15f * 0.5f, Physics2D::AllLayers).empty());
    }
}

TEST_F(QueryTest, OverlapsSeeMovesAndActivationAtOnce) {
    auto& a = Circle({5, 0});
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    a.transform().SetPosition({0.2f, 0, 0});
    // No frame is run anywhere in this test, so a query that waited for the step to pass on moves
    // would still see x 5.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), a.GetComponent<Collider2D>()) << "moved without a step";
    a.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    a.SetActive(true);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), a.GetComponent<Collider2D>());
}

TEST_F(QueryTest, OverlapsListCollidersInTheOrderTheyEnteredTheWorld) {
    std::vector<Collider2D*> made;
    // The order follows neither position nor distance: the first made, at 0.3, shares the greatest
    // distance, and the nearest, at 0, comes third.
    for (float x : {0.3f, -0.3f, 0.0f, 0.2f}) made.push_back(Circle({x, 0}).GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.5f), made);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f), made.front());
}

TEST_F(QueryTest, OverlapAgainstABoxUsesItsFacesNotBox2DsSkin) {
    Wall({0, 0}, {1, 1});  // faces at +-0.5
    EXPECT_NE(Physics2D::OverlapCircle({1.0f, 0}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({1.005f, 0}, 0.5f), nullptr) << "a 0.005 gap is a gap";
    // The nearest face is 0.3 away, so a test against the outline alone would miss this circle.
    EXPECT_NE(Physics2D::OverlapCircle({0.2f, 0.2f}, 0.01f), nullptr) << "inside counts";
}

struct CastCase {
    const char* name;
    glm::vec2 origin;
    glm::vec2 direction;
    // Where the centre of the cast circle is at the hit, not the point touched.
    glm::vec2 centroid;
    glm::vec2 normal;
    float distance;
};

TEST_F(QueryTest, CircleCastReportsCentroidNormalAndDistance) {
    Wall({10, 0}, {0.5f, 20});  // left face at x = 9.75
    Wall({0, 10}, {20, 0.5f}, Layers::Walls, 0);
    Circle({-6, 0}, 1.0f, Layers::Sources);  // a source bubble of radius 1
    const float s = std::sqrt(0.5f);
    // A centre stops its radius short of a face: 9.75 - 0.5 = 9.25. The diagonal cast reaches wall
    // and ceiling at the same distance, and the row expects the normal of the wall, which was made
    // first. In the grazing row the normal is the offset between centres over the reach: (1.2,
    // 0.9) / 1.5 = (0.8, 0.6).
    const CastCase cases[] = {
        {"straight at a box face", {0, 0}, {1, 0}, {9.25f, 0}, {-1, 0}, 9.25f},
        {"at 45 degrees to a box face", {0, 0}, {s, s}, {9.25f, 9.25f}, {-1, 0}, 9.25f / s},
        {"the ceiling from below", {3, 0}, {0, 1}, {3, 9.25f}, {0, -1}, 9.25f},
        {"straight at a circle", {0, 0}, {-1, 0}, {-4.5f, 0}, {1, 0}, 4.5f},
        // Off-centre by 0.9 against a combined reach of 1.5: meets it where x^2 = 1.5^2 - 0.9^2.
        {"grazing a circle", {0, 0.9f}, {-1, 0}, {-6 + 1.2f, 0.9f}, {0.8f, 0.6f}, 4.8f},
    };
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::CircleCast(c.origin, 0.5f, c.direction);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.centroid.x, c.centroid.x, 1e-4f);
        EXPECT_NEAR(hit.centroid.y, c.centroid.y, 1e-4f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.point, hit.centroid), 0.5f, 1e-4f) << "the point is on the surface";
    }
}

TEST_F(QueryTest, CircleCastMissesStartsInsideAndMasks) {
    Wall({10, 0}, {0.5f, 2});
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {0, 1})) << "nothing above";
    // The hit would come at 9.25, beyond the 5 allowed.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 5.0f)) << "out of the distance given";
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 100.0f, LayerMask::Of(Layers::AttachedBubbles)));
    // The wall's top is at y 1. A centre at 1.51 leaves a gap of 0.01 under the circle, and one at
    // 1.49 overlaps by as much.
    EXPECT_FALSE(Physics2D::CircleCast({0, 1.51f}, 0.5f, {1, 0})) << "passes just above the corner";
    EXPECT_TRUE(Physics2D::CircleCast({0, 1.49f}, 0.5f, {1, 0})) << "clips the corner";
    // The circle reaches to 10.1, past the face at 9.75, though its centre is outside. It is cast
    // away from the wall and must still hit, without moving.
    RaycastHit2D inside = Physics2D::CircleCast({9.6f, 0}, 0.5f, {-1, 0});
    ASSERT_TRUE(inside) << "a cast that starts overlapping hits at once";
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_EQ(inside.centroid, glm::vec2(9.6f, 0));
}

TEST_F(QueryTest, CircleCastTakesTheNearestOfManyAlongALongPath) {
    // Beyond the first sweep box, and a nearer target found in the same box as a farther one.
    Circle({0, 300}, 0.5f);
    // The nearer circle is made second, so taking the first one made would give 299. The right
    // answer is 200 less the two radii.
    Circle({0, 200}, 0.5f);
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.5f, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 199.0f, 1e-3f);
}

TEST_F(QueryTest, TriggersAreFoundUnlessTheWorldSaysOtherwise) {
    auto& t = Circle({0, 0});
    t.GetComponent<CircleCollider2D>()->SetIsTrigger(true);
    EXPECT_NE(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    world().queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    // If triggers counted, this cast would hit at x -1, after 4 units.
    EXPECT_FALSE(Physics2D::CircleCast({-5, 0}, 0.5f, {1, 0}));
}

}  // namespace

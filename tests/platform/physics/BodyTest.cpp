// Which body a collider belongs to as the hierarchy changes, and how bodies move.
#include <glm/gtc/matrix_access.hpp>

#include "PhysicsFixture.h"

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsFixture;

namespace {

class BodyTest : public PhysicsFixture {
protected:
    SceneObject& Formation(glm::vec2 at) {
        auto& f = Make("Formation");
        f.transform().SetPosition({at, 0});
        auto& body = f.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        f.AddComponent<ContactLog>();
        Circle({at.x, at.y}, 1.0f, Layers::Sources, &f.transform());
        return f;
    }
};

TEST_F(BodyTest, AColliderReparentedUnderABodyJoinsItOnceItsOwnBodyIsGone) {
    auto& formation = Formation({0, 10});
    auto& formationBody = *formation.GetComponent<Rigidbody2D>();
    auto& shot = Projectile({0, 8.4f}, {0, 1}, 0.0f);
    auto& shotCollider = *shot.GetComponent<CircleCollider2D>();
    Frames();

    // What the game does when a shot sticks: it becomes a child of the formation and loses its
    // own body at the end of the frame.
    shot.transform().SetParent(&formation.transform());
    shot.SetLayer(Layers::AttachedBubbles);
    Destroy(*shot.GetComponent<Rigidbody2D>());
    EXPECT_EQ(shotCollider.attachedRigidbody(), shot.GetComponent<Rigidbody2D>()) << "until the end of the frame";
    EXPECT_EQ(Physics2D::OverlapCircle({0, 8.4f}, 0.1f), &shotCollider);
    Frames();
    EXPECT_EQ(shotCollider.attachedRigidbody(), &formationBody);

    // It moves with the formation's body now.
    formationBody.SetVelocity({2.0f, 0.0f});
    Frames(25);  // half a second
    EXPECT_NEAR(shot.transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapCircle({1.0f, 8.4f}, 0.1f, LayerMask::Of(Layers::AttachedBubbles)), &shotCollider);
    EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 8.4f}, 0.1f, LayerMask::Of(Layers::AttachedBubbles)), nullptr);

    // A contact with it reaches the bubble's own object, then the body's object.
    formationBody.SetVelocity({0.0f, 0.0f});
    auto& second = Projectile({1.0f, 0.0f}, {0, 1});
    for (int i = 0; i < 50 && shot.GetComponent<ContactLog>()->entries.empty(); ++i) Frames();
    ASSERT_EQ(shot.GetComponent<ContactLog>()->entries.size(), 1u);
    EXPECT_EQ(shot.GetComponent<ContactLog>()->entries[0].collision.gameObject, &second);
    EXPECT_EQ(shot.GetComponent<ContactLog>()->entries[0].collision.otherRigidbody, &formationBody);
    ASSERT_EQ(formation.GetComponent<ContactLog>()->entries.size(), 1u);
    EXPECT_EQ(formation.GetComponent<ContactLog>()->entries[0].collision.otherCollider, &shotCollider);
    EXPECT_EQ(second.GetComponent<ContactLog>()->entries.size(), 1u);
}

TEST_F(BodyTest, ABodyMarkedForDestructionStandsStillUntilItGoes) {
    auto& shot = Projectile({0, 0}, {1, 0});
    Frames();
    const float x = shot.transform().position().x;
    Destroy(*shot.GetComponent<Rigidbody2D>());
    engine.Frame(0.06f);  // three more steps in this frame
    EXPECT_EQ(world().stepsLastFrame(), 3);
    EXPECT_EQ(shot.transform().position().x, x);
    EXPECT_EQ(Physics2D::OverlapCircle({x, 0}, 0.1f), shot.GetComponent<Collider2D>()) << "still found";
}

TEST_F(BodyTest, CollidersFollowBodiesAddedAndRemoved) {
    auto& parent = Make("Parent");
    auto& child = Circle({0, 0}, 0.5f, Layers::Default, &parent.transform());
    auto& collider = *child.GetComponent<Collider2D>();
    Frames();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr) << "static world";

    auto& body = parent.AddComponent<Rigidbody2D>();
    Frames(10);
    EXPECT_EQ(collider.attachedRigidbody(), &body);
    EXPECT_LT(child.transform().position().y, -0.01f) << "falls with its parent's body";

    body.SetEnabled(false);
    const float y = child.transform().position().y;
    Frames(10);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_EQ(child.transform().position().y, y);
    EXPECT_EQ(Physics2D::OverlapCircle({0, y}, 0.1f), &collider) << "back in the static world where it stood";
}

TEST_F(BodyTest, AChildColliderMovedWithinItsBodyIsReshaped) {
    auto& formation = Formation({0, 0});
    auto& bubble = Circle({3, 0}, 0.5f, Layers::AttachedBubbles, &formation.transform());
    Frames();
    // Sliding into its slot, as an attaching bubble does: a local move under the body.
    bubble.transform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.1f, LayerMask::Of(Layers::AttachedBubbles)),
              bubble.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0.1f, LayerMask::Of(Layers::AttachedBubbles)), nullptr);
    // And the body turning carries it round.
    auto& body = *formation.GetComponent<Rigidbody2D>();
    body.SetCenterOfMass({0, 0});  // turn about the origin
    body.SetAngularDrag(0.0f);
    body.SetAngularVelocity(90.0f);
    Frames(50);
    EXPECT_NEAR(bubble.transform().position().y, 2.0f, 0.05f);
}

TEST_F(BodyTest, MoveRotationTurnsTheBodyByVelocityTheShortWay) {
    // A kinematic arm turned a little each step, as an entry animation turns a formation.
    auto& pivot = Make("Pivot");
    auto& body = pivot.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    auto& arm = Make("Arm", &pivot.transform());
    arm.transform().SetLocalPosition({3, 0, 0});
    arm.transform().SetLocalScale({4, 0.5f, 1});
    arm.AddComponent<BoxCollider2D>();
    Frames();
    for (int i = 1; i <= 45; ++i) {
        body.MoveRotation(2.0f * static_cast<float>(i));  // 100 degrees a second
        Frames();
    }
    EXPECT_NEAR(pivot.transform().eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().position().y, 3.0f, 1e-3f);
    EXPECT_EQ(body.angularVelocity(), 0.0f) << "the velocity it had comes back after each step";
    for (int i = 1; i <= 40; ++i) {
        body.MoveRotation(90.0f + 2.0f * static_cast<float>(i));
        Frames();
    }
    body.MoveRotation(-174.0f);  // from 170: the short way is 16 degrees on, through 180
    Frames();
    EXPECT_NEAR(std::remainder(pivot.transform().eulerAngles().z + 174.0f, 360.0f), 0.0f, 1e-2f);
    EXPECT_LT(arm.transform().position().y, 0.0f);
}

TEST_F(BodyTest, AnImpulseGivesTheBodyItsSpeedWhateverItsCollider) {
    for (float radius : {0.25f, 0.5f, 2.0f}) {
        auto& o = Circle({0, 0}, radius);
        auto& body = o.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.AddForce({0.0f, 33.0f}, ForceMode2D::Impulse);
        EXPECT_FLOAT_EQ(body.velocity().y, 33.0f) << radius;
        body.SetMass(2.0f);
        body.AddForce({0.0f, 33.0f}, ForceMode2D::Impulse);
        EXPECT_FLOAT_EQ(body.velocity().y, 49.5f) << radius;
        Destroy(o);
    }
}

TEST_F(BodyTest, AnOffCentreCentreOfMassMakesAPushTurnTheBody) {
    auto& o = Make("Plank");
    o.transform().SetLocalScale({4, 1, 1});
    o.AddComponent<BoxCollider2D>();
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetAngularDrag(0.0f);
    body.SetCenterOfMass({1.5f, 0.0f});
    EXPECT_EQ(body.centerOfMass(), glm::vec2(1.5f, 0.0f));
    EXPECT_EQ(body.worldCenterOfMass(), glm::vec2(1.5f, 0.0f));
    body.SetCenterOfMass({-1.0f, 0.0f});  // settable again and again
    body.SetAngularVelocity(90.0f);
    Frames(50);
    // It turned a quarter about its centre of mass, so the origin swung round it from (0, 0).
    EXPECT_NEAR(o.transform().eulerAngles().z, 90.0f, 0.01f);
    EXPECT_NEAR(o.transform().position().x, -1.0f, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 1.0f, 1e-3f);
}

TEST_F(BodyTest, AnInterpolatedBodyIsDrawnBetweenItsLastTwoPhysicsPoses) {
    auto& shot = Projectile({0, 0}, {1, 0}, 10.0f);
    Frames();             // one step: at 0.2
    engine.Frame(0.01f);  // half a step: no step, drawn half way from the step before
    EXPECT_NEAR(shot.transform().position().x, 0.2f, 1e-4f) << "game code reads the physics pose";
    EXPECT_NEAR(shot.transform().renderMatrix()[3].x, 0.1f, 1e-4f);
    shot.transform().SetPosition({5, 0, 0});  // moved by code: drawn where it is
    EXPECT_NEAR(shot.transform().renderMatrix()[3].x, 5.0f, 1e-4f);
}

TEST_F(BodyTest, FixedStepsFollowScaledTimeUpToEightAFrame) {
    world();
    struct Case {
        const char* name;
        float timeScale, fixed, frame;
        int frames, steps;
    };
    const Case cases[] = {
        {"60 frames a second", 1.0f, 0.02f, 1.0f / 60, 60, 50},
        {"half speed", 0.5f, 0.02f, 1.0f / 50, 50, 25},
        {"paused by time scale", 0.0f, 0.02f, 1.0f / 60, 30, 0},
        {"paused by the fixed step", 1.0f, 0.0f, 1.0f / 60, 30, 0},
        {"a long frame", 1.0f, 0.01f, 0.3f, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.time().timeScale = c.timeScale;
        engine.time().fixedDeltaTime = c.fixed;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            engine.Frame(c.frame);
            steps += world().stepsLastFrame();
        }
        EXPECT_EQ(steps, c.steps);
    }
}

}  // namespace

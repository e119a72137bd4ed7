// Contacts: recorded during the step, delivered after it, once per touch, to both sides.
#include <cmath>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"

using namespace engine;
using testing_support::ContactLog;
using testing_support::PhysicsFixture;

namespace {

// Fires projectiles at walls, or lets a ball fall on a floor, steps whole frames, then reads what
// ContactLog or ContactCounter gathered on either side of the touch. Several checks need the touch
// to come in a known frame, so start positions follow from the speed and the 0.02 s step. The
// later tests hold the number of contacts against marks for destruction, layers and disabled
// colliders, set before the two bodies meet.
class ContactTest : public PhysicsFixture {
protected:
    SceneObject& LoggedWall(glm::vec2 centre, glm::vec2 size) {
        auto& w = Wall(centre, size);
        w.AddComponent<ContactLog>();
        return w;
    }
};

TEST_F(ContactTest, EachBounceIsOneContactForEachSide) {
    auto& left = LoggedWall({-5, 0}, {0.5f, 100});
    auto& right = LoggedWall({5, 0}, {0.5f, 100});
    auto& shot = Projectile({0, 0}, {1, 0.2f});
    Frames(50);  // a second: 33 units at about 8.5 between walls
    const auto& hits = shot.GetComponent<ContactLog>()->entries;
    const auto& l = left.GetComponent<ContactLog>()->entries;
    const auto& r = right.GetComponent<ContactLog>()->entries;
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits.size(), l.size() + r.size());
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_NE(hits[i].frame, hits[i - 1].frame);
    for (size_t i = 0; i < hits.size(); ++i) {
        // The shot sets off to the right, so hits 0, 2, 4 belong to the right wall and 1, 3 to the
        // left. Halving the index gives the place in that wall's own log: hit 3 is the left wall's
        // entry 1.
        const auto& wallSide = (i % 2 == 0 ? r : l)[i / 2];
        EXPECT_EQ(hits[i].collision.gameObject, i % 2 == 0 ? &right : &left);
        EXPECT_EQ(wallSide.collision.gameObject, &shot);
        EXPECT_EQ(wallSide.frame, hits[i].frame);
        EXPECT_EQ(wallSide.collision.normal, -hits[i].collision.normal) << "each side's normal points at itself";
        EXPECT_GT(glm::dot(hits[i].collision.normal, glm::vec2(-hits[i].position.x, 0)), 0.0f);
    }
}

TEST_F(ContactTest, ARestingContactIsReportedOnce) {
    auto& floor = LoggedWall({0, -1}, {10, 1});
    auto& ball = Circle({0, 0.5f});
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<ContactLog>();
    Frames(100);
    EXPECT_EQ(ball.GetComponent<ContactLog>()->entries.size(), 1u);
    EXPECT_EQ(floor.GetComponent<ContactLog>()->entries.size(), 1u);
}

// Counts into a number that outlives it.
class ContactCounter : public Behaviour<ContactCounter> {
public:
    explicit ContactCounter(int* count = nullptr) : count(count) {}
    void OnCollisionEnter2D(const Collision2D&) override { ++*count; }
    int* count;
};

TEST_F(ContactTest, NothingReachesWhatIsMarkedForDestruction) {
    Wall({1.5f, 0}, {0.5f, 10});
    // The wall's near face is at 1.25, so the centre touches at 0.75, which is 0.55 away, and a
    // step covers 0.66. Both counters sit on this one object and so face the same contact.
    auto& a = Projectile({0.2f, 0}, {1, 0});  // meets the wall in the first step
    int marked = 0, kept = 0;
    Destroy(a.AddComponent<ContactCounter>(&marked));  // marked: still attached this frame
    a.AddComponent<ContactCounter>(&kept);
    Frames();
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(kept, 1);

    // An object marked for destruction still takes part in contacts until the end of the frame,
    // but hears nothing of them.
    auto& doomed = Wall({1.5f, 8}, {0.5f, 2});
    int doomedHeard = 0;
    doomed.AddComponent<ContactCounter>(&doomedHeard);
    auto& b = Projectile({0.2f, 8}, {1, 0});
    Destroy(doomed);
    Frames();
    EXPECT_EQ(b.GetComponent<ContactLog>()->entries.size(), 1u);
    EXPECT_EQ(doomedHeard, 0);
}

TEST_F(ContactTest, TheCollisionMatrixAndDisabledCollidersKeepPairsApart) {
    Wall({1.5f, 0}, {0.5f, 10});
    Physics2D::IgnoreLayerCollision(Layers::Default, Layers::Walls);
    // Asked with the layers swapped, since the setting holds for the pair in either order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Walls, Layers::Default));
    auto& through = Projectile({0, 0}, {1, 0});
    Frames(10);
    EXPECT_TRUE(through.GetComponent<ContactLog>()->entries.empty());
    EXPECT_GT(through.transform().position().x, 2.0f);

    // A layer change is seen by pairs that already exist.
    auto& stopped = Projectile({-1, 3}, {1, 0}, 10.0f);
    // At 10 units/s the shot is only at -0.8 after this frame, short of the touch at 0.75, so the
    // new layer is in place before they meet.
    Frames();
    stopped.SetLayer(Layers::AttachedBubbles);
    Frames(20);
    EXPECT_EQ(stopped.GetComponent<ContactLog>()->entries.size(), 1u);

    auto& ghost = Projectile({0, -3}, {1, 0});
    // This layer does meet walls, as the shot before showed, so only the disabled collider can let
    // it through.
    ghost.SetLayer(Layers::AttachedBubbles);
    ghost.GetComponent<CircleCollider2D>()->SetEnabled(false);
    Frames(10);
    EXPECT_TRUE(ghost.GetComponent<ContactLog>()->entries.empty());
    EXPECT_GT(ghost.transform().position().x, 2.0f);
}

}  // namespace

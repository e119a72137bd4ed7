// Transform: euler order, parenting, world/local conversions.
#include <glm/gtc/epsilon.hpp>

#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Compares each component to within 0.0001, as rotations leave small rounding errors, and prints
// both vectors on failure.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    // Z 90 turns x into y; then X 90 turns y into z; then Y 90 turns z into x.
    glm::quat q = Transform::Euler({90, 90, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0));
    // Angles survive the way to a quaternion and back, so both directions must use the same axis
    // order.
    ExpectNear(Transform::ToEuler(Transform::Euler({10, 20, 30})), glm::vec3(10, 20, 30));
    // Negative angles do not come back as they went in: -90 reads as 270.
    ExpectNear(Transform::ToEuler(Transform::Euler({0, 0, -90})), glm::vec3(0, 0, 270));
}

TEST_F(TransformTest, ChildFollowsParentAndUpTurnsWithZ) {
    SceneObject& parent = Make("p");
    SceneObject& child = Make("c", &parent.transform());
    child.transform().SetLocalPosition({0, 2, 0});
    parent.transform().SetPosition({1, 1, 0});
    parent.transform().SetEulerAngles({0, 0, 90});
    // The offset (0,2,0) turned by 90 about Z is (-2,0,0); adding the parent's (1,1,0) gives
    // (-1,1,0).
    ExpectNear(child.transform().position(), glm::vec3(-1, 1, 0));
    ExpectNear(child.transform().up(), glm::vec3(-1, 0, 0));
    // The point turns to (0,1,0) and then moves by (1,1,0). The next line takes the same step
    // backwards.
    ExpectNear(parent.transform().TransformPoint({1, 0, 0}), glm::vec3(1, 2, 0));
    ExpectNear(parent.transform().InverseTransformPoint({1, 2, 0}), glm::vec3(1, 0, 0));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    SceneObject& parent = Make("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    SceneObject& a = Make("a");
    a.transform().SetPosition({12, 4, 0});
    // By default the world pose is kept and the local values are worked out anew.
    a.transform().SetParent(&parent.transform());
    ExpectNear(a.transform().position(), glm::vec3(12, 4, 0));
    // (12-10)/2 = 1 and 4/2 = 2: the parent's position is taken off first, then its scale divided
    // out.
    ExpectNear(a.transform().localPosition(), glm::vec3(1, 2, 0));
    ExpectNear(a.transform().lossyScale(), glm::vec3(1, 1, 1));

    SceneObject& b = Make("b");
    b.transform().SetPosition({1, 0, 0});
    b.transform().SetParent(&parent.transform(), false);
    // With false the local (1,0,0) stays as it is, so the object jumps in the world to 10 + 1*2 =
    // 12.
    ExpectNear(b.transform().position(), glm::vec3(12, 0, 0));
}

TEST_F(TransformTest, SiblingOrderAndDetaching) {
    SceneObject& parent = Make("p");
    SceneObject& a = Make("a", &parent.transform());
    SceneObject& b = Make("b", &parent.transform());
    EXPECT_EQ(b.transform().siblingIndex(), 1);
    // Moving b to the front pushes a back to index 1.
    b.transform().SetSiblingIndex(0);
    EXPECT_EQ(parent.transform().GetChild(0), &b.transform());
    EXPECT_EQ(parent.transform().Find("a"), &a.transform());
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().DetachChildren();
    EXPECT_EQ(parent.transform().childCount(), 0);
    // Detaching keeps the world pose: a had no offset of its own and stays where the moved parent
    // had carried it.
    ExpectNear(a.transform().position(), glm::vec3(5, 0, 0));
    // An index past the end gives null, here with no children left at all.
    EXPECT_EQ(parent.transform().GetChild(3), nullptr);
}

TEST_F(TransformTest, ParentingUnderItsOwnDescendantIsRefused) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b", &a.transform());
#ifdef NDEBUG
    // With NDEBUG the call returns without effect and a stays a root.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
#else
    // Otherwise the process stops with a message containing "cycle". The death test runs the call
    // in a separate process, so this one carries on.
    EXPECT_DEATH(a.transform().SetParent(&b.transform()), "cycle");
#endif
}

TEST_F(TransformTest, MovingAnAncestorChangesTheWorldVersionOfDescendants) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b", &a.transform());
    const uint64_t before = b.transform().worldVersion();
    a.transform().SetLocalEulerAngles({0, 0, 5});
    // Asks just that the number differs, not by how much, and b itself was never touched.
    EXPECT_NE(b.transform().worldVersion(), before);
}

}  // namespace

TEST(TransformRenderPoseTest, ChildrenAreDrawnWithTheirParentsRenderPose) {
    engine::Engine engine;
    auto& parent = engine.CreateObject("Body");
    auto& child = engine.CreateObject("Decal", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetPosition({10, 0, 0});
    // Column 3 of the matrix is the translation. With no render pose set, drawing uses the real
    // pose: 10 + 1 = 11.
    EXPECT_EQ(glm::vec3(child.transform().renderMatrix()[3]), glm::vec3(11, 0, 0));

    // The child's offset (1,0,0) turns to (0,1,0) under this pose, so it is drawn at (9,1,0).
    parent.transform().SetRenderPose({9, 0, 0}, engine::Transform::Euler({0, 0, 90}));
    const glm::vec3 drawn(child.transform().renderMatrix()[3]);
    EXPECT_NEAR(drawn.x, 9.0f, 1e-5f);
    EXPECT_NEAR(drawn.y, 1.0f, 1e-5f);
    EXPECT_EQ(child.transform().position(), glm::vec3(11, 0, 0)) << "game code still reads the real pose";

    // Drawing must return to the real pose, with nothing left of the override in the child.
    parent.transform().ClearRenderPose();
    EXPECT_EQ(glm::vec3(child.transform().renderMatrix()[3]), glm::vec3(11, 0, 0));
}

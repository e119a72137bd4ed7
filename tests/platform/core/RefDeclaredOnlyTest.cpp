// A Ref to a class this file only declares: held, copied with its holder, retargeted by
// Instantiate and compared, all without the class's definition.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/DeclaredOnlyTarget.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::DeclaredOnlyTarget;

class DeclaredOnlyHolder : public engine::Behaviour<DeclaredOnlyHolder> {
public:
    // Both fields have the same type, so Instantiate has to tell them apart by where the target
    // sits and not by how the field is declared.
    engine::Ref<DeclaredOnlyTarget> inside;   // on the template's child
    engine::Ref<DeclaredOnlyTarget> outside;  // on a scene object
};

class RefDeclaredOnlyTest : public testing_support::EngineFixture {};

TEST_F(RefDeclaredOnlyTest, ACopyPointsIntoItselfAndLeavesWhatIsOutsideTheTemplate) {
    engine::SceneObject& scene = Make("Scene thing");
    // A support function adds the component, because AddComponent would need the full class here.
    const engine::Ref<DeclaredOnlyTarget> sceneTarget = testing_support::AddDeclaredOnlyTarget(scene);
    engine::SceneObject& prefab = engine.CreateTemplate("Template");
    engine::SceneObject& child = engine.CreateObject("Child", &prefab.transform());
    auto& holder = prefab.AddComponent<DeclaredOnlyHolder>();
    // The target sits on a child, not on the holder's own object, so the copy has to be matched
    // through the hierarchy.
    holder.inside = testing_support::AddDeclaredOnlyTarget(child);
    holder.outside = sceneTarget;

    engine::SceneObject& copy = engine.Instantiate(prefab);
    const auto* copied = copy.GetComponent<DeclaredOnlyHolder>();
    // Stops the test here if the copy lacks the component, as the checks below read through this
    // pointer.
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copy.transform().childCount(), 1);
    engine::SceneObject& copiedChild = copy.transform().GetChild(0)->gameObject();

    // Instantiate must point the field at the counterpart inside the new copy.
    EXPECT_EQ(copied->inside, testing_support::FindDeclaredOnlyTarget(copiedChild));
    EXPECT_NE(copied->inside, holder.inside) << "not the template's own";
    EXPECT_EQ(copied->outside, sceneTarget);
    EXPECT_EQ(holder.inside, testing_support::FindDeclaredOnlyTarget(child)) << "the template keeps its own";

    // Destroys the copy's child alone. The Ref turns null at the end of the frame that Step runs,
    // again without the class's definition.
    engine.Destroy(copiedChild);
    Step();
    EXPECT_FALSE(copied->inside) << "and reads as null once its target is gone";
}

}  // namespace

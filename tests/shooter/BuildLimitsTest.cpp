// The building-area aid never survives into the running game, while its object does.
#include <gtest/gtest.h>

#include "shooter/BuildLimits.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class BuildLimitsTest : public testing_support::EngineFixture {};

TEST_F(BuildLimitsTest, RemovesItselfByTheEndOfItsFirstFrameAndLeavesTheObject) {
    auto& phase = Make("Phase");
    // Held through Ref, which tests false once its target is destroyed, so both can be checked
    // after the step.
    Ref<BuildLimits> limits = &phase.AddComponent<BuildLimits>();
    Ref<SceneObject> object = &phase;
    Step();
    EXPECT_FALSE(limits);
    // Asserted before use, because the next line goes through the object to confirm that the
    // component is gone.
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<BuildLimits>(), nullptr);
}

TEST_F(BuildLimitsTest, CopyOfATemplateShedsItWhileTheTemplateKeepsIt) {
    auto& phaseTemplate = engine.CreateTemplate("Phase");
    phaseTemplate.AddComponent<BuildLimits>();
    // The copy wakes and drops the component within one step, while the template it came from
    // keeps its own.
    Ref<SceneObject> copy = &engine.Instantiate(phaseTemplate);
    Step();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<BuildLimits>(), nullptr);
    EXPECT_NE(phaseTemplate.GetComponent<BuildLimits>(), nullptr) << "templates never wake";
}

}  // namespace

/*
 * Builds a formation, source, star and source bubbles by hand, without an asset, and checks the
 * links the components find through the transform tree. The order in which components are added
 * decides which links can be found.
 */
#include <gtest/gtest.h>

#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleFormationStar.h"
#include "bubbles/SourceBubble.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::SceneObject;

class SourceLookupTest : public testing_support::EngineFixture {};

TEST_F(SourceLookupTest, ASourceLeftWithoutItsStarFindsTheOneBelowItAndASourceBubbleItsSource) {
    SceneObject& formation = Make("Formation");
    auto& owner = formation.AddComponent<BubbleFormation>();
    SceneObject& sourceObject = Make("Source", &formation.transform());
    SceneObject& starObject = Make("Star", &sourceObject.transform());
    auto& star = starObject.AddComponent<BubbleFormationStar>();
    SceneObject& target = Make("SourceBubble", &sourceObject.transform());
    auto& sourceBubble = target.AddComponent<SourceBubble>();
    // Added last on purpose: the star and owner already exist to be found, while the first source
    // bubble was made with no source above it and so keeps a null one.
    auto& source = sourceObject.AddComponent<BubbleFormationSource>();
    EXPECT_EQ(source.Star(), &star);
    EXPECT_EQ(source.ParentFormation(), &owner);
    EXPECT_EQ(sourceBubble.ParentSource(), nullptr) << "made before its source";
    auto& late = Make("Late", &sourceObject.transform()).AddComponent<SourceBubble>();
    EXPECT_EQ(late.ParentSource(), &source);
}

}  // namespace

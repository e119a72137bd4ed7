/*
 * Runs the group search over the formations placed by the shipped phases and compares it with a
 * second implementation, RescanningGroupSearch. Formations are gathered by name, placed one at a
 * time, and searched from each remaining bubble, both settled and seven frames into the entry
 * turn. The items found and the visited set must agree in order as well as content.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleHelper.h"
#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "platform/core/SceneObject.h"
#include "support/BoardFixture.h"
#include "support/RescanningGroupSearch.h"

namespace {

using testing_support::BoardFixture;

class ShippedGroupSearchTest : public BoardFixture {
protected:
    ShippedGroupSearchTest() : BoardFixture(testing_support::ShippedAssets(), 0) {}
};

TEST_F(ShippedGroupSearchTest, EveryShippedFormationPopsItsGroupsInTheOrderItAlwaysHas) {
    GameAssets assets;
    AssetLoader::Load(testing_support::ShippedAssets(), assets);
    std::map<std::string, FormationAsset> formations;  // each shipped formation once
    for (const auto& [name, phase] : assets.phases)
        for (const auto& placement : phase.formations)
            formations.emplace(placement.formation.name, placement.formation);
    ASSERT_GT(formations.size(), 20u);

    int searches = 0;
    for (const auto& [name, record] : formations) {
        // At rest after its entry turn (unturned: many ties), and caught halfway through it.
        for (bool settled : {true, false}) {
            SCOPED_TRACE(name + (settled ? " at rest" : " turning in"));
            BubbleFormation& formation = Place(record, BOARD, settled);
            if (!settled) Step(7);
            for (Bubble* start : formation.RemainingBubbles()) {
                // Each search fills its own visited set; with a shared one the second search would
                // start from what the first had already marked.
                OrderedBubbleSet visited, oracleVisited;
                const OrderedBubbleSet got = BubbleHelper::GetConnectedBubblesTo(*start, formation, visited);
                ASSERT_EQ(got.Items(),
                          testing_support::RescanningGroupSearch::Find(*start, formation, oracleVisited).Items());
                ASSERT_EQ(visited.Items(), oracleVisited.Items());
                ++searches;
            }
            // Destroys the whole tree from its root, then steps a frame, so the next formation is
            // placed at BOARD without this one.
            engine.Destroy(formation.transform().root().gameObject());
            Step();
        }
    }
    EXPECT_GT(searches, 500);
}

}  // namespace

// Failed attempts at level 1 reload it with fewer than two levels finished, and every load spawns
// the tutorials again: each new set replaces the one before, so however many attempts came first,
// level 1 has one hand hint with its hand and level 2 one swap hint.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "game/GameManager.h"
#include "support/ShootingFixture.h"
#include "tutorials/Tutorial_Shooting.h"
#include "tutorials/Tutorial_Switcher.h"

namespace {

using namespace testing_support;

class TutorialSetsAcrossAttemptsTest : public ShootingFixture {
protected:
    TutorialSetsAcrossAttemptsTest() : ShootingFixture(ShippedAssets()) {}

    template <class T>
    size_t Count() const {
        return engine.FindObjectsOfType<T>().size();
    }
    size_t HandsShown() const {
        size_t n = 0;
        for (auto* object : engine.RootObjects()) n += object->name == "TutorialHand" && object->activeSelf();
        return n;
    }
    /// Reloads "Level" as the fail screen's retry (or any way on) does, the progress stored first.
    void LoadLevel(int32_t levelsFinished) {
        GameData::SetLevelsFinished(levelsFinished);
        ASSERT_TRUE(engine.RequestLoad("Level"));
        Step(2);
        ASSERT_EQ(Manager().Level().LevelAsInt, levelsFinished + 1);
    }
};

TEST_F(TutorialSetsAcrossAttemptsTest, AfterFailedAttemptsAtLevelOneLevelTwoShowsOneSwapHint) {
    StartLevel(0);
    const size_t listeners = GameManager::OnLevelStarted.SubscriberCount();
    for (int attempt = 2; attempt <= 4; ++attempt) {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        LoadLevel(0);
        Step();  // the earlier set is gone at the end of the load's first frame
        EXPECT_EQ(Count<Tutorial_Shooting>(), 1u);
        EXPECT_EQ(Count<Tutorial_Switcher>(), 1u);
        EXPECT_EQ(GameManager::OnLevelStarted.SubscriberCount(), listeners) << "no old set still listens";
        StepSeconds(2.0f);
        EXPECT_EQ(HandsShown(), 1u) << "the fresh hint shows its own hand";
    }

    LoadLevel(1);
    Step();
    EXPECT_EQ(Count<Tutorial_Shooting>(), 0u) << "the hand hint ends at level 2";
    ASSERT_EQ(Count<Tutorial_Switcher>(), 1u);
    EXPECT_TRUE(engine.FindObjectsOfType<Tutorial_Switcher>().front()->Container()->activeSelf());
    EXPECT_EQ(HandsShown(), 0u);
}

}  // namespace

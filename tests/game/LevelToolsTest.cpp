// The speed control and the level author's key switcher, on the real "Level" scene.
#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "game/GameManager.h"
#include "game/SceneSwitcher.h"
#include "game/TimeManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/KeyValueStore.h"
#include "support/GameFixture.h"

namespace {

class LevelToolsTest : public testing_support::GameFixture {
protected:
    LevelToolsTest() : GameFixture(testing_support::FixtureAssets("minimal")) {}
    /// The count as stored, before GameData reads a negative one as 0.
    int32_t StoredLevelsFinished() const {
        return engine.store()->GetInt(std::string(GameData::LEVELS_FINISHED_KEY), 12345);
    }
    int32_t LevelPlaying() const { return GameManager::Instance->Level().LevelAsInt; }
};

TEST_F(LevelToolsTest, TheTimeScaleCarriesThePhysicsStepWithIt) {
    StartLevel(0);
    for (float scale : {0.0f, 0.25f, 2.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        TimeManager::SetTimeScale(scale);
        const float before = engine::Time::time();
        Step();
        EXPECT_EQ(engine::Time::timeScale(), scale);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), scale * 0.02f);
        EXPECT_FLOAT_EQ(engine::Time::time() - before, scale * DT);
    }
}

struct Switch {
    int32_t finished;
    int32_t advance;
    int32_t stored;
    int32_t levelPlayed;
};

TEST_F(LevelToolsTest, TheSwitcherShiftsTheStoredCountAndPlaysTheLevelItNames) {
    const Switch cases[] = {
        {0, -1, -1, 1},  // below zero is stored as it is and plays as level 1
        {0, 1, 1, 2},
        {2, -1, 1, 2},
    };
    for (const Switch& c : cases) {
        SCOPED_TRACE(std::to_string(c.finished) + " finished, " + std::to_string(c.advance));
        StartLevel(c.finished);
        const engine::Ref<GameManager> before = GameManager::Instance;
        auto& switcher = engine.CreateObject("Level switcher").AddComponent<SceneSwitcher>();
        // The author's shortcut leaves the speed alone.
        TimeManager::SetTimeScale(0.5f);
        switcher.NextLevel(c.advance);
        EXPECT_EQ(StoredLevelsFinished(), c.stored);
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        Step(2);
        EXPECT_FALSE(before) << "the scene was loaded again";
        EXPECT_EQ(LevelPlaying(), c.levelPlayed);
    }
}

TEST_F(LevelToolsTest, TheSwitcherRemovesItselfOutsideTheEditorAndItsKeysDoNothing) {
    StartLevel(1);
    const engine::Ref<GameManager> manager = GameManager::Instance;
    const engine::Ref<engine::SceneObject> object = engine.CreateObject("Level switcher");
    const engine::Ref<SceneSwitcher> switcher =
        &object->AddComponent<SceneSwitcher>(engine::KeyCode::N, engine::KeyCode::P);
    EXPECT_TRUE(switcher.IsPendingDestroy()) << "it asks for its removal as soon as it is made";
    engine.Service<engine::InputSystem>().PressKey(engine::KeyCode::N);
    Step(2);
    ASSERT_TRUE(object) << "the object stays";
    EXPECT_FALSE(switcher);
    EXPECT_EQ(object->GetComponent<SceneSwitcher>(), nullptr);
    EXPECT_EQ(StoredLevelsFinished(), 1);
    EXPECT_TRUE(manager) << "the level was not loaded again";
    EXPECT_EQ(LevelPlaying(), 2);
}

}  // namespace

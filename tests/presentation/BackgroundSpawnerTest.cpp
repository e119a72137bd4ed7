// The level's background: the backgrounds take turns in blocks of the tuning's
// `changeBackgroundEvery` levels, placed at the spawner's world position as its child.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "presentation/BackgroundSpawner.h"
#include "support/GameFixture.h"

namespace {

using namespace testing_support;

// `expected` is an index into the spawner's list, counted from 0, while `level` counts from 1.
struct BackgroundCase {
    int changeEvery;
    int backgrounds;
    int level;
    int expected;
};

// GoogleTest prints the parameter of a failing case through this operator, so the report names the
// block length, list size and level.
std::ostream& operator<<(std::ostream& os, const BackgroundCase& c) {
    return os << "N=" << c.changeEvery << " of " << c.backgrounds << ", level " << c.level;
}

/// A manager of the shooting set's level 2 whose tuning (both kinds) has blocks of
/// `changeEvery` levels, so even the 0 no asset file may hold can be tried; a spawner of our own
/// holds `count` backgrounds named B0, B1, ...
class BackgroundSpawnerTest : public GameFixture, public ::testing::WithParamInterface<BackgroundCase> {
protected:
    BackgroundSpawnerTest() : GameFixture(FixtureAssets("shooting")) {}

    // The finished-levels count is stored before the manager is made, and one frame is stepped at
    // the end, so the manager is running when a test reads its config.
    void MakeManager(int changeEvery) {
        GameData::SetLevelsFinished(1);
        ConfigData::Fields tuning;
        tuning.changeBackgroundEvery = static_cast<uint16_t>(changeEvery);
        GameManager::Fields fields;
        fields.levels = content.levels;
        fields.prefabs = content.prefabs;
        fields.bubbleSet = content.bubbleSet;
        // Both kinds of tuning point at the same object, so the block length holds whichever kind
        // the manager picks for the level.
        fields.config = fields.tutorialConfig = std::make_shared<const ConfigData>(tuning);
        engine::SceneObject& shooterPoint = Make("ShooterPoint");
        shooterPoint.transform().SetPosition({0, -12, 0});
        fields.shooterPoint = shooterPoint;
        Make("GameManager").AddComponent<GameManager>(std::move(fields));
        Step();
    }
    BackgroundSpawner& MakeSpawner(int count) {
        engine::SceneObject& object = Make("Spawner");
        // The object stands somewhere other than `worldPos` on purpose. If `worldPos` were applied
        // as a local position, the copy would land at (4, -2, 9) instead of (1, 2, 7) and the
        // position checks would fail.
        object.transform().SetPosition({3.0f, -4.0f, 2.0f});
        auto& spawner = object.AddComponent<BackgroundSpawner>();
        spawner.worldPos = {1.0f, 2.0f, 7.0f};
        for (int i = 0; i < count; ++i)
            spawner.backgroundPrefabs.emplace_back(engine.CreateTemplate("B" + std::to_string(i)));
        return spawner;
    }
};

// The level is passed straight to SetBackground, so a case need not match the level the manager
// runs. With blocks of 5 among 3 backgrounds, level 11 gives (11 - 1) / 5 = 2, hence B2; level 16
// gives 3, which wraps round to B0.
TEST_P(BackgroundSpawnerTest, TheLevelsBlockPicksTheBackgroundRoundTheList) {
    const BackgroundCase& c = GetParam();
    MakeManager(c.changeEvery);
    // Confirms that the manager really uses the tuning made here, 0 included, before the choice of
    // background is judged by it.
    ASSERT_EQ(GameManager::Instance->Config().ChangeBackgroundEvery(), c.changeEvery);
    BackgroundSpawner& spawner = MakeSpawner(c.backgrounds);
    spawner.SetBackground(c.level);
    engine::Transform& at = spawner.transform();
    ASSERT_EQ(at.childCount(), 1);
    engine::Transform& copy = *at.GetChild(0);
    EXPECT_EQ(copy.gameObject().name, "B" + std::to_string(c.expected));
    // The child has to be a live copy, not the template itself moved under the spawner.
    EXPECT_FALSE(copy.gameObject().isTemplate());
    const glm::vec3 p = copy.position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 7.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 for an unrotated
    // copy; hence the absolute value.
    EXPECT_NEAR(std::abs(copy.rotation().w), 1.0f, 1e-6f) << "upright";
}

INSTANTIATE_TEST_SUITE_P(Blocks, BackgroundSpawnerTest,
                         ::testing::Values(
                             // Blocks of five among three.
                             BackgroundCase{5, 3, 1, 0}, BackgroundCase{5, 3, 5, 0}, BackgroundCase{5, 3, 6, 1},
                             BackgroundCase{5, 3, 10, 1}, BackgroundCase{5, 3, 11, 2}, BackgroundCase{5, 3, 15, 2},
                             BackgroundCase{5, 3, 16, 0}, BackgroundCase{5, 3, 20, 0},
                             // A new background every level.
                             BackgroundCase{1, 4, 1, 0}, BackgroundCase{1, 4, 4, 3}, BackgroundCase{1, 4, 5, 0},
                             // The last level of a block stays in it.
                             BackgroundCase{10, 4, 10, 0}, BackgroundCase{10, 4, 11, 1},
                             // A block length of 0 keeps the first background.
                             BackgroundCase{0, 3, 1, 0}, BackgroundCase{0, 3, 7, 0}));

class EmptyBackgroundsTest : public GameFixture {};

TEST_F(EmptyBackgroundsTest, AnEmptyListSpawnsNothingAndSaysSoOnce) {
    std::vector<std::string> errors;
    // The sink writes into the local `errors`, so the previous one has to be put back before this
    // test returns. It is set before the level starts, which means an error logged during the
    // start would also break the count of one below.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    StartLevel(1);
    engine::SceneObject& object = Make("Spawner");
    auto& spawner = object.AddComponent<BackgroundSpawner>();
    Step();  // its first frame places the level's background
    // A second attempt at placing a background, after the one in the first frame, shows that the
    // complaint about the empty list is not repeated.
    spawner.SetBackground(4);
    engine::Log::SetSink(previous);
    EXPECT_EQ(object.transform().childCount(), 0);
    ASSERT_EQ(errors.size(), 1u);
    // The message has to carry the object's name, so that the spawner with the empty list can be
    // found in the scene.
    EXPECT_NE(errors[0].find("Spawner"), std::string::npos);
}

TEST_F(EmptyBackgroundsTest, OutsideALevelThereIsNoLevelToChooseBySoNothingIsPlaced) {
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    ASSERT_FALSE(GameManager::Instance);
    engine::SceneObject& object = Make("Spawner");
    auto& spawner = object.AddComponent<BackgroundSpawner>();
    // The list is filled here, so the missing manager is the sole reason left for placing nothing,
    // and the error must say so.
    spawner.backgroundPrefabs = content.backgroundPrefabs;
    Step();
    engine::Log::SetSink(previous);
    EXPECT_EQ(object.transform().childCount(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no GameManager"), std::string::npos);
}

class ShippedBackgroundsTest : public GameFixture {};

TEST_F(ShippedBackgroundsTest, TheLevelSceneTakesTheShippedBackgroundsInTurnUnderTheCamera) {
    const struct {
        int level;
        int expected;
    } cases[] = {{1, 0}, {3, 0}, {4, 1}, {7, 2}, {10, 3}, {12, 3}, {13, 0}};
    // The expected indices go up to 3, so the size is settled before the list is indexed with
    // them.
    ASSERT_EQ(content.backgroundPrefabs.size(), 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // StartLevel takes the number of levels finished, one less than the level to be played.
        StartLevel(c.level - 1);
        ASSERT_EQ(GameManager::Instance->Level().LevelAsInt, c.level);
        ASSERT_EQ(GameManager::Instance->Config().ChangeBackgroundEvery(), 3) << "the shipped tuning";
        const auto spawners = engine.FindObjectsOfType<BackgroundSpawner>();
        // Levels are started one after another in the same engine; a single spawner shows that
        // none is left over from the level before.
        ASSERT_EQ(spawners.size(), 1u);
        engine::Transform& spawner = spawners[0]->transform();
        EXPECT_EQ(spawner.parent(), &engine::Camera::main()->transform()) << "it travels with the camera";
        ASSERT_EQ(spawner.childCount(), 1);
        EXPECT_EQ(spawner.GetChild(0)->gameObject().name, content.backgroundPrefabs[c.expected]->name);
    }
}

}  // namespace

// The tutorials of the shipped game across its first levels and the scene loads between them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "scenes/TutorialTemplates.h"
#include "support/ShootingFixture.h"
#include "tutorials/Tutorial_Shooting.h"
#include "tutorials/Tutorial_Switcher.h"
#include "tutorials/TutorialsInitializer.h"

namespace {

using namespace testing_support;

class TutorialsAcrossLevelsTest : public ShootingFixture {
protected:
    TutorialsAcrossLevelsTest() : ShootingFixture(ShippedAssets()) {}

    template <class T>
    size_t Count() const {
        return engine.FindObjectsOfType<T>().size();
    }
    size_t Hands() const {
        size_t n = 0;
        for (auto* object : engine.RootObjects()) n += object->name == "TutorialHand";
        return n;
    }
    Tutorial_Switcher& Switcher() const { return *engine.FindObjectsOfType<Tutorial_Switcher>().at(0); }
    /// Reloads "Level" the way every way on does, with the progress stored first.
    void LoadLevel(int32_t levelsFinished) {
        GameData::SetLevelsFinished(levelsFinished);
        ASSERT_TRUE(engine.RequestLoad("Level"));
        Step(2);  // the load at the end of the first frame, then the new level's first frame
        ASSERT_EQ(Manager().Level().LevelAsInt, levelsFinished + 1);
    }
    /// A press low on the screen, below the aiming threshold: it aims at nothing.
    static constexpr glm::vec2 IDLE_TOUCH{6.0f, -15.0f};
};

// Each case in a fresh game: tutorial objects outlive scene loads.
struct ProgressCase {
    int32_t levelsFinished;
    size_t sets;
};
std::ostream& operator<<(std::ostream& os, const ProgressCase& c) { return os << c.levelsFinished << " finished"; }
class TutorialsForProgressTest : public TutorialsAcrossLevelsTest,
                                 public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TutorialsForProgressTest, OnlyPlayersWithFewerThanTwoLevelsFinishedGetTheTutorials) {
    const ProgressCase c = GetParam();
    StartLevel(c.levelsFinished);
    Step();
    EXPECT_EQ(Count<TutorialsInitializer>(), c.sets) << "the initializer stays only when it spawned";
    // On level 2 the shooting hint removed itself at once: count the switchers there.
    EXPECT_EQ(Count<Tutorial_Switcher>(), c.sets);
    EXPECT_EQ(Count<Tutorial_Shooting>(), c.levelsFinished == 0 ? c.sets : 0u);
    EXPECT_EQ(Hands(), c.levelsFinished == 0 ? 1u : 0u) << "no hand is ever spawned for level 2";
    for (auto* switcher : engine.FindObjectsOfType<Tutorial_Switcher>())
        EXPECT_TRUE(switcher->gameObject().survivesSceneLoad());
}

INSTANTIATE_TEST_SUITE_P(
    Progress, TutorialsForProgressTest,
    ::testing::Values(ProgressCase{0, 1}, ProgressCase{1, 1}, ProgressCase{2, 0}, ProgressCase{7, 0}),
    [](const auto& info) { return "Finished" + std::to_string(info.param.levelsFinished); });

TEST_F(TutorialsAcrossLevelsTest, TheInitializerSpawnsEachSetEntryAtItsTemplatesPoseAndSkipsEmptyOnes) {
    GameData::SetLevelsFinished(1);
    engine::SceneObject& prefab = engine.CreateTemplate("Hint");
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    prefab.transform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, turned);
    engine::SceneObject& other = engine.CreateTemplate("Other");
    Make("Initializer")
        .AddComponent<TutorialsInitializer>(
            std::vector<engine::Ref<engine::SceneObject>>{nullptr, prefab, nullptr, other, prefab});
    std::vector<std::string> spawned;
    for (auto* root : engine.RootObjects()) {
        if (root->name != "Hint" && root->name != "Other") continue;
        spawned.push_back(root->name);
        EXPECT_TRUE(root->survivesSceneLoad());
        EXPECT_FALSE(root->isTemplate());
        if (root->name == "Hint") {
            EXPECT_EQ(root->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
            EXPECT_LT(glm::length(root->transform().rotation() - turned), 1e-6f);
        }
    }
    EXPECT_EQ(spawned, (std::vector<std::string>{"Hint", "Other", "Hint"}));
}

TEST_F(TutorialsAcrossLevelsTest, TheSwapHintShowsOnLevelTwoAtTheShooterAndGoesAtTheFirstTouchAfterThreeSeconds) {
    StartLevel(0);
    Step(64);
    EXPECT_FALSE(Switcher().Container()->activeSelf()) << "hidden through level 1";

    // Held from before the third second: it stays until the first frame past it.
    LoadLevel(1);
    ASSERT_EQ(Count<Tutorial_Switcher>(), 1u) << "level 2's own set: level 1's was retired";
    std::vector<engine::Ref<Tutorial_Switcher>> hints;
    for (auto* hint : engine.FindObjectsOfType<Tutorial_Switcher>()) hints.emplace_back(hint);
    for (auto& hint : hints) {
        EXPECT_TRUE(hint->Container()->activeSelf());
        EXPECT_EQ(hint->transform().position(), Manager().Shooter()->transform().position() + scenes::SWAP_HINT_OFFSET);
    }
    Step(64);
    PressAt(IDLE_TOUCH);
    for (bool past = false; !past;) {
        Step();
        past = engine::Time::timeSinceLevelLoad() > Tutorial_Switcher::DismissAfterSeconds;
        for (auto& hint : hints)
            ASSERT_EQ(static_cast<bool>(hint), !past) << "held, at " << engine::Time::timeSinceLevelLoad() << " s";
    }
    ReleaseAt(IDLE_TOUCH);
    Step();
    EXPECT_EQ(Count<Tutorial_Switcher>(), 0u);

    // Untouched it never times out; the first touch then removes it.
    LoadLevel(1);
    ASSERT_EQ(Count<Tutorial_Switcher>(), 1u);
    StepSeconds(5.0f);
    ASSERT_EQ(Count<Tutorial_Switcher>(), 1u);
    EXPECT_TRUE(Switcher().Container()->activeSelf());
    TapAt(IDLE_TOUCH);
    EXPECT_EQ(Count<Tutorial_Switcher>(), 0u);
}

struct NextLoadCase {
    int32_t next;                     // levels finished when the scene is loaded again
    size_t shootingHints, swapHints;  // alive after the load, all of them the fresh set's
};
std::ostream& operator<<(std::ostream& os, const NextLoadCase& c) { return os << "then level " << c.next + 1; }
class LevelOneSetAfterTheLoadTest : public TutorialsAcrossLevelsTest,
                                    public ::testing::WithParamInterface<NextLoadCase> {};

TEST_P(LevelOneSetAfterTheLoadTest, AFreshSetReplacesItOrEachTutorialEndsOnItsOwnTerms) {
    const NextLoadCase c = GetParam();
    StartLevel(0);
    const engine::Ref<Tutorial_Shooting> shooting = engine.FindObjectsOfType<Tutorial_Shooting>().at(0);
    const engine::Ref<Tutorial_Switcher> switcher = Switcher();
    const engine::Ref<engine::SceneObject> hand = shooting->HandInstance();
    ASSERT_TRUE(hand);
    StepSeconds(2.0f);
    ASSERT_TRUE(hand->activeSelf());

    LoadLevel(c.next);
    Step();  // a retired set goes at the end of the load's first frame
    EXPECT_FALSE(hand) << "the hand went with level 1's scene";
    EXPECT_FALSE(shooting) << "retired by the fresh set, or ended by a level past 1";
    EXPECT_FALSE(switcher) << "retired by the fresh set, or ended by level 3";
    EXPECT_EQ(Count<Tutorial_Shooting>(), c.shootingHints);
    EXPECT_EQ(Count<Tutorial_Switcher>(), c.swapHints) << "level 3 is too far on for the swap hint";
    // Level 1 again: the fresh hint has the only hand.
    EXPECT_EQ(Hands(), c.shootingHints);
    StepSeconds(2.0f);
    EXPECT_EQ(Hands(), c.shootingHints);
}

INSTANTIATE_TEST_SUITE_P(Next, LevelOneSetAfterTheLoadTest,
                         ::testing::Values(NextLoadCase{0, 1u, 1u}, NextLoadCase{1, 0u, 1u}, NextLoadCase{2, 0u, 0u}),
                         [](const auto& info) { return "ToLevel" + std::to_string(info.param.next + 1); });

}  // namespace

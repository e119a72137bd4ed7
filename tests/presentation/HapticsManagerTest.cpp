// Vibration: each game moment asks the haptics library for its own preset, the library's switch
// (set from the stored setting whenever the level scene starts) silences them, and nothing is
// throttled. The haptics recorder stands in for the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/storage/KeyValueStore.h"
#include "presentation/BubbleEffects.h"
#include "presentation/HapticsManager.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/Happenings.h"
#include "support/RaiseEvent.h"
#include "support/TempFolder.h"

namespace {

using engine::HapticPreset;

// Pairs a way to make one game moment happen with the manager field that holds the preset expected
// for it. The field is a pointer to member, so the table needs no manager when it is built; a test
// resolves it against its own one with manager->*field.
struct Moment {
    const char* name;
    std::function<void(engine::Engine&)> raise;
    HapticPreset HapticsManager::*field;
};

// The table is built on the first call and shared from then on. Its entries keep no engine, which
// is why raise takes one as an argument: every test has an engine of its own, and a stored
// reference would outlive it.
const std::vector<Moment>& Moments() {
    static const std::vector<Moment> moments = {
        {"source destroyed", [](engine::Engine&) { testing_support::Raise(BubbleFormation::OnSourceDestroyed); },
         &HapticsManager::sourceDestroyed},
        {"bubble popped", [](engine::Engine& e) { testing_support::PopABubble(e); }, &HapticsManager::bubblePopped},
        {"bomb exploded", [](engine::Engine& e) { testing_support::BombExplodes(e); }, &HapticsManager::bombExploded},
        {"won", [](engine::Engine&) { testing_support::Raise(GameManager::OnGameWon); }, &HapticsManager::gameWon},
        {"lost", [](engine::Engine&) { testing_support::Raise(GameManager::OnGameLost); }, &HapticsManager::gameLost},
    };
    return moments;
}

class HapticsManagerTest : public testing_support::EngineFixture {
protected:
    // The store, the recorder and the presets are all in place before the first frame runs at the
    // end, so the manager never runs a frame with half of its setup.
    HapticsManagerTest() : _folder(testing_support::MakeUniqueFolder("haptics-manager")) {
        engine.SetStore(std::make_unique<engine::KeyValueStore>(_folder));
        auto backend = std::make_unique<engine::RecordingHapticsBackend>();
        // Taken before the move, which leaves backend empty. The haptics system owns the recorder
        // from then on, so this pointer must not be deleted here or used after the system has let
        // it go.
        recorder = backend.get();
        engine.Service<engine::HapticsSystem>().UseBackend(std::move(backend));
        // A different preset for every moment, none of them the default, so a mix-up shows.
        manager = &Make("HapticsManager").AddComponent<HapticsManager>();
        manager->sourceDestroyed = HapticPreset::RigidImpact;
        manager->bubblePopped = HapticPreset::LightImpact;
        manager->bombExploded = HapticPreset::HeavyImpact;
        manager->gameWon = HapticPreset::Success;
        manager->gameLost = HapticPreset::Failure;
        Step();
    }
    ~HapticsManagerTest() override {
        engine.SetStore(nullptr);  // its writer finishes before the folder goes
        std::filesystem::remove_all(_folder);
    }

    // Reduces the history to its presets in the order played, so that one comparison catches a
    // wrong preset, a wrong order and an extra play alike.
    std::vector<HapticPreset> Played() const {
        std::vector<HapticPreset> presets;
        for (const auto& play : recorder->plays()) presets.push_back(play.preset);
        return presets;
    }

    engine::RecordingHapticsBackend* recorder;
    HapticsManager* manager;

private:
    std::filesystem::path _folder;
};

TEST_F(HapticsManagerTest, EveryMomentPlaysItsOwnPreset) {
    for (const Moment& moment : Moments()) {
        SCOPED_TRACE(moment.name);
        // The recorder keeps the plays of earlier moments, so the count is taken anew each round:
        // a moment that starts at 2 plays must leave exactly 3.
        const size_t before = recorder->plays().size();
        moment.raise(engine);
        // An assertion rather than an expectation, because back() on the next line needs at least
        // one play.
        ASSERT_EQ(recorder->plays().size(), before + 1);
        EXPECT_EQ(recorder->plays().back().preset, manager->*moment.field);
    }
}

TEST_F(HapticsManagerTest, SwitchedOffNothingGetsThroughUntilSwitchedOnAgain) {
    engine::Haptics::SetHapticsActive(false);
    for (const Moment& moment : Moments()) moment.raise(engine);
    EXPECT_TRUE(recorder->plays().empty());
    // Still listening: the very next moment after switching on vibrates.
    engine::Haptics::SetHapticsActive(true);
    testing_support::Raise(GameManager::OnGameWon);
    // Exactly one entry: the five moments raised while the switch was off are dropped, not saved
    // up and played later.
    EXPECT_EQ(Played(), std::vector<HapticPreset>{HapticPreset::Success});
}

TEST_F(HapticsManagerTest, EveryPopOfAFrameVibratesAndADisabledManagerIsDeaf) {
    // The loop runs no frame between the pops, so a limit per frame or per stretch of time would
    // leave fewer than twenty plays.
    for (int i = 0; i < 20; ++i) testing_support::PopABubble(engine);
    EXPECT_EQ(Played(), std::vector<HapticPreset>(20, HapticPreset::LightImpact)) << "no throttle";
    manager->SetEnabled(false);
    for (const Moment& moment : Moments()) moment.raise(engine);
    // Still the twenty pops from above; the five moments raised on the disabled manager add
    // nothing.
    EXPECT_EQ(recorder->plays().size(), 20u);
}

class HapticsOnTheLevelTest : public testing_support::GameFixture {
protected:
    HapticsOnTheLevelTest() : GameFixture(testing_support::FixtureAssets("minimal")) {}
};

TEST_F(HapticsOnTheLevelTest, EveryLoadOfTheLevelSetsTheSwitchFromTheStore) {
    // Off, on and off again, so that later loads are seen to apply the setting too and not just
    // the first.
    for (bool stored : {false, true, false}) {
        SCOPED_TRACE(stored ? "stored on" : "stored off");
        GameData::SetHapticsSetting(stored);
        // Set to the opposite first, so the check cannot pass on a leftover value: with false
        // stored the switch is on beforehand, and the load has to turn it off.
        engine::Haptics::SetHapticsActive(!stored);
        StartLevel(0);
        EXPECT_EQ(engine::Haptics::hapticsActive(), stored);
    }
}

}  // namespace

// The settings panel on the real "Level" scene, opened and pressed through the input as a player
// does: its icons follow the store, each switch stores its setting and applies it at once to
// effects, music and vibration, closing always resumes at normal speed, and what was chosen is
// there again after a reload.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bubbles/Bubble.h"
#include "data/GameData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "presentation/AudioManager.h"
#include "presentation/BubbleEffects.h"
#include "presentation/BubbleSymbolView.h"
#include "presentation/MusicManager.h"
#include "presentation/SettingsPanel.h"
#include "shooter/TimeManager.h"
#include "support/Happenings.h"
#include "support/ShootingFixture.h"

namespace {

// Drives the panel the way a player would: Begin loads the level, Open taps the settings button
// and returns the panel, and Press taps a button on it. The results are then read from the store,
// the static switches, the music source, the vibration recorder and the icons. Begin has to come
// first, since the others need the scene it loads, and every further Begin replaces that scene
// together with any panel pointer obtained before it.
class SettingsPanelTest : public testing_support::ShootingFixture {
protected:
    SettingsPanelTest() {
        auto audio = std::make_unique<engine::RecordingBackend>();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(audio));
        auto haptics = std::make_unique<engine::RecordingHapticsBackend>();
        // Taken before the move hands the recorder to the haptics system, which owns it from then
        // on. No such pointer is kept for audio, as the tests judge the music by its source.
        vibrations = haptics.get();
        engine.Service<engine::HapticsSystem>().UseBackend(std::move(haptics));
        std::vector<int16_t> samples(engine::AudioClip::FREQUENCY * 2, 100);
        _theme = std::make_shared<engine::AudioClip>("theme", std::move(samples));
    }

    /// The level, with a theme on its music source (the fixture's assets have none).
    void Begin() {
        // Set on every call, so that each load within a test brings up the same level.
        GameData::SetLevelsFinished(0);
        engine.LoadSceneNow(1);
        // Runs between the load and the first frame, so the source has its theme when the scene
        // starts. After a reload the old manager may still be found here; its source already has a
        // clip and is left alone.
        for (MusicManager* manager : engine.FindObjectsOfType<MusicManager>())
            if (auto* source = manager->GetComponent<engine::AudioSource>(); source && !source->clip)
                source->clip = _theme;
        Step(2);  // the old music manager, if any, is gone
    }
    // If the button is missing, Tap is given a null pointer and reports on it in its own way. The
    // result is null when no panel came up, so callers assert on it before using it.
    SettingsPanel* Open() {
        engine::SceneObject* place = engine.Find("SettingsButton");
        Tap(place ? place->GetComponentInChildren<engine::Button>() : nullptr);
        return engine.FindObjectOfType<SettingsPanel>();
    }
    void Press(SettingsPanel& panel, const char* button) { Tap(ButtonNamed(panel, button)); }
    // An empty reference counts as hidden, and so does an active icon under an inactive parent.
    static bool Shown(const engine::Ref<engine::SceneObject>& icon) { return icon && icon->activeInHierarchy(); }
    /// Exactly the icons of the given settings show.
    static void ExpectIcons(const SettingsPanel& panel, bool sound, bool haptics, bool symbols = false) {
        // Both icons of a pair are checked, so showing the two together fails just as showing
        // neither does: with sound on, the on icon must be visible and the off icon must not.
        EXPECT_EQ(Shown(panel.soundOnIcon), sound);
        EXPECT_EQ(Shown(panel.soundOffIcon), !sound);
        EXPECT_EQ(Shown(panel.hapticsOnIcon), haptics);
        EXPECT_EQ(Shown(panel.hapticsOffIcon), !haptics);
        EXPECT_EQ(Shown(panel.symbolsOnIcon), symbols);
        EXPECT_EQ(Shown(panel.symbolsOffIcon), !symbols);
    }
    /// Every bubble in play, on the board and in the magazine, draws its colour's symbol exactly
    /// when `shown`; returns how many bubbles in the magazine were looked at.
    size_t ExpectSymbols(bool shown) {
        size_t loose = 0, looked = 0;
        for (Bubble* bubble : engine.FindObjectsOfType<Bubble>()) {
            // A bubble without data has no colour and therefore no symbol to compare.
            if (!bubble->Data()) continue;
            auto* view = bubble->GetComponentInChildren<BubbleSymbolView>(true);
            if (!view || !view->renderer) {
                // Records the failure and carries on with the next bubble. FAIL would not compile
                // here, because it returns without a value.
                ADD_FAILURE() << bubble->gameObject().name << " has no symbol";
                continue;
            }
            ++looked;
            // Adds 1 for a bubble that belongs to no formation, which is how those in the magazine
            // are told from those on the board.
            loose += !bubble->FormationAttachedTo();
            EXPECT_EQ(view->renderer->isActiveAndEnabled(), shown) << bubble->gameObject().name;
            // The symbol and its sprite have to be right even while hidden, so that switching the
            // renderer on is enough to show the correct one.
            EXPECT_EQ(view->Shown(), bubble->Data()->Symbol());
            EXPECT_EQ(view->renderer->sprite, BubbleSymbolView::SpriteOf(bubble->Data()->Symbol()));
        }
        // Makes sure the board was covered too: with 5 bubbles looked at and 3 of them loose, 2
        // were on the board. If the numbers were equal, only the magazine would have been checked.
        EXPECT_GT(looked, loose) << "bubbles on the board";
        return loose;
    }
    // Looked up on each call, since a reload brings a new manager with its own source. Needs a
    // manager in the scene, so Begin must have run.
    engine::AudioSource& Music() const { return *MusicManager::Instance->GetComponent<engine::AudioSource>(); }

    engine::RecordingHapticsBackend* vibrations;

private:
    std::shared_ptr<engine::AudioClip> _theme;
};

TEST_F(SettingsPanelTest, TheIconsShowTheStoredSettings) {
    struct Stored {
        bool sound, haptics;
    };
    // All four combinations are tried, so an icon that follows the wrong setting is caught in the
    // two cases where sound and haptics differ.
    for (Stored stored : {Stored{true, true}, Stored{false, true}, Stored{true, false}, Stored{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << stored.sound << ", haptics " << stored.haptics);
        GameData::SetMusicSetting(stored.sound);
        GameData::SetHapticsSetting(stored.haptics);
        // Loads the scene after the settings were written, so what the panel shows comes from the
        // store and not from a press.
        Begin();
        SettingsPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        ExpectIcons(*panel, stored.sound, stored.haptics);
    }
}

TEST_F(SettingsPanelTest, TheSoundSwitchPressedTwiceBringsBackEverythingItStartedWith) {
    Begin();
    SettingsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Without this, finding the music silent after the press would prove nothing.
    ASSERT_TRUE(Music().isPlaying());

    Press(*panel, "Sound");
    EXPECT_FALSE(GameData::MusicSetting());
    ExpectIcons(*panel, false, true);
    EXPECT_FALSE(AudioManager::IsEnabled());
    EXPECT_FALSE(Music().enabled());
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_TRUE(engine::Haptics::hapticsActive()) << "the other switch is untouched";

    Press(*panel, "Sound");
    EXPECT_TRUE(GameData::MusicSetting());
    ExpectIcons(*panel, true, true);
    EXPECT_TRUE(AudioManager::IsEnabled());
    EXPECT_TRUE(Music().enabled());
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SettingsPanelTest, TheHapticsSwitchStoresItsSettingAndSwitchesTheLibrary) {
    Begin();
    SettingsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "Haptics");
    EXPECT_FALSE(GameData::HapticsSetting());
    EXPECT_FALSE(engine::Haptics::hapticsActive());
    ExpectIcons(*panel, true, false);
    EXPECT_TRUE(Music().isPlaying()) << "the other switch is untouched";
    testing_support::PopABubble(engine);
    EXPECT_TRUE(vibrations->plays().empty());

    Press(*panel, "Haptics");
    EXPECT_TRUE(GameData::HapticsSetting());
    EXPECT_TRUE(engine::Haptics::hapticsActive());
    ExpectIcons(*panel, true, true);
    testing_support::PopABubble(engine);
    // Exactly one play: the pop made while the switch was off is not made up for later.
    EXPECT_EQ(vibrations->plays().size(), 1u);
}

TEST_F(SettingsPanelTest, TheSymbolsSwitchShowsAndHidesEveryBubblesSymbolAtOnceAndHoldsAfterAReload) {
    Begin();
    EXPECT_GT(ExpectSymbols(false), 0u) << "the magazine's bubbles";
    SettingsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ExpectIcons(*panel, true, true, false);

    Press(*panel, "Symbols");
    EXPECT_TRUE(GameData::SymbolsSetting());
    ExpectIcons(*panel, true, true, true);
    ExpectSymbols(true);
    EXPECT_TRUE(Music().isPlaying()) << "the other switches are untouched";
    EXPECT_TRUE(engine::Haptics::hapticsActive());
    Press(*panel, "Symbols");
    EXPECT_FALSE(GameData::SymbolsSetting());
    ExpectSymbols(false);
    // The third press leaves the setting on. That differs from the state the test began with, so
    // the reload below cannot pass by falling back to it.
    Press(*panel, "Symbols");
    Press(*panel, "Resume");

    // The next attempt builds every bubble anew: they read the store.
    Begin();
    EXPECT_GT(ExpectSymbols(true), 0u);
    // The earlier pointer belonged to the scene that has been replaced, so the panel is opened and
    // fetched again.
    panel = Open();
    ASSERT_NE(panel, nullptr);
    ExpectIcons(*panel, true, true, true);
}

TEST_F(SettingsPanelTest, ClosingResumesAtNormalSpeedWhateverTheSpeedBefore) {
    Begin();
    for (float before : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(before);
        // Set before opening, so the panel finds a different speed each time. A panel that
        // restored the earlier speed would end at 0.5 in the second round, where 1 is required.
        TimeManager::SetTimeScale(before);
        SettingsPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        Press(*panel, "Resume");
        // The panel must be gone and not merely hidden from view, so that the next round opens one
        // afresh.
        EXPECT_EQ(engine.FindObjectOfType<SettingsPanel>(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The fixed step is checked together with the scale, since a slowed or hastened game must
        // not leave a changed physics step behind.
        EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    }
}

TEST_F(SettingsPanelTest, WhatWasChosenHoldsAfterAReload) {
    Begin();
    SettingsPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "Sound");
    Press(*panel, "Haptics");
    Press(*panel, "Resume");

    // Both switches now contradict the store, which holds off for each. If the load left them
    // alone, they would still be on in the checks below.
    engine::Haptics::SetHapticsActive(true);
    AudioManager::SetIsEnabled(true);  // the new scene must read the store, not keep these
    Begin();
    EXPECT_FALSE(AudioManager::IsEnabled());
    EXPECT_FALSE(Music().enabled());
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_FALSE(engine::Haptics::hapticsActive());
    panel = Open();
    ASSERT_NE(panel, nullptr);
    ExpectIcons(*panel, false, false);
}

}  // namespace

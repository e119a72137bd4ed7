// The background music on the real "Level" scene: switched by the stored sound setting from the
// first frame, switched at once when the setting changes, and carried across scene loads by one
// manager only: a reload brings a new manager, which replaces the old one and its music.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "presentation/MusicManager.h"
#include "support/GameFixture.h"

namespace {

using engine::RecordingBackend;
using testing_support::FixtureAssets;

class MusicManagerTest : public testing_support::GameFixture {
protected:
    // A set with no sounds of its own: the only thing that plays is the music given below.
    MusicManagerTest() : GameFixture(FixtureAssets("minimal")) {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(backend));
        std::vector<int16_t> samples(engine::AudioClip::FREQUENCY * 2, 100);
        theme = std::make_shared<engine::AudioClip>("theme", std::move(samples));
    }

    /// Loads "Level" (or another scene) and runs its first frame, with the theme on the music
    /// source the scene brought.
    void Load(int buildIndex = 1) {
        engine.LoadSceneNow(buildIndex);
        for (MusicManager* manager : engine.FindObjectsOfType<MusicManager>())
            if (auto* source = manager->GetComponent<engine::AudioSource>(); source && !source->clip)
                source->clip = theme;
        Step();
    }
    engine::AudioSource* Music() const {
        MusicManager* manager = MusicManager::Instance.Get();
        return manager ? manager->GetComponent<engine::AudioSource>() : nullptr;
    }
    int ThemePlays() const {
        int n = 0;
        for (const auto& play : recorder->plays()) n += play.clip == "theme";
        return n;
    }

    RecordingBackend* recorder;
    std::shared_ptr<engine::AudioClip> theme;
};

TEST_F(MusicManagerTest, TheStoredSettingDecidesFromTheFirstFrame) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "stored on" : "stored off");
        GameData::SetMusicSetting(on);
        const int before = ThemePlays();
        Load();
        ASSERT_NE(Music(), nullptr);
        EXPECT_EQ(Music()->enabled(), on);
        EXPECT_EQ(Music()->isPlaying(), on);
        EXPECT_EQ(ThemePlays() - before, on ? 1 : 0) << "stored off, not even an instant of it";
        if (on) {
            EXPECT_TRUE(recorder->plays().back().loop);
        }
    }
}

TEST_F(MusicManagerTest, ChangingTheSettingSwitchesTheMusicAtOnce) {
    Load();
    ASSERT_TRUE(Music()->isPlaying());
    MusicManager::SetIsEnabled(false);
    EXPECT_FALSE(Music()->enabled());
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_EQ(recorder->playingCount(), 0);
    MusicManager::SetIsEnabled(true);
    EXPECT_TRUE(Music()->enabled());
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(recorder->playingCount(), 1);
}

TEST_F(MusicManagerTest, OneManagerCarriesTheMusicAcrossLoadsAndANewerOneReplacesIt) {
    Load();
    const engine::Ref<MusicManager> first = MusicManager::Instance;
    const engine::Ref<engine::AudioSource> firstMusic = Music();
    ASSERT_TRUE(first);

    // A scene without a music manager keeps the running one, still playing.
    Load(0);
    EXPECT_EQ(MusicManager::Instance, first);
    EXPECT_TRUE(firstMusic && firstMusic->isPlaying());

    // The level again: its own manager wins, and the old one goes with its music.
    Load();
    Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstMusic);
    ASSERT_TRUE(MusicManager::Instance);
    EXPECT_EQ(engine.FindObjectsOfType<MusicManager>().size(), 1u);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(recorder->playingCount(), 1) << "never two musics";

    // A later change reaches the live manager only (the replaced one let go when it went).
    MusicManager::SetIsEnabled(false);
    EXPECT_FALSE(Music()->enabled());
    EXPECT_EQ(recorder->playingCount(), 0);
    MusicManager::SetIsEnabled(true);
    EXPECT_TRUE(Music()->isPlaying());
}

/// The shipped game: the level scene's managers play the sounds of the asset folder.
class ShippedLevelSoundsTest : public testing_support::GameFixture {
protected:
    ShippedLevelSoundsTest() {
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(backend));
    }
    RecordingBackend* recorder;
};

TEST_F(ShippedLevelSoundsTest, TheLevelPlaysItsMusicInALoopAndAnnouncesItsFirstPhase) {
    ASSERT_TRUE(content.sounds && content.sounds->music.clip && content.sounds->phaseStart.clip);
    bool phaseStarted = false;
    engine::Connection watch = GameManager::OnPhaseStarted.Subscribe([&] { phaseStarted = true; });
    StartLevel(0);
    ASSERT_TRUE(StepUntil([&] { return phaseStarted; }, 64 * 5));
    const auto& sounds = *content.sounds;
    int music = 0, jingle = 0;
    for (const auto& play : recorder->plays()) {
        if (play.clip == sounds.music.clip->name()) {
            ++music;
            EXPECT_TRUE(play.loop);
            EXPECT_FLOAT_EQ(play.volume, sounds.music.volume);
        }
        if (play.clip == sounds.phaseStart.clip->name()) {
            ++jingle;
            EXPECT_EQ(play.pitch, 1.0f);
            EXPECT_FLOAT_EQ(play.volume, sounds.phaseStart.volume);
        }
    }
    EXPECT_EQ(music, 1);
    EXPECT_EQ(jingle, 1);
}

TEST(MusicManagerWithoutOneTest, WritingTheSettingWithNoManagerDoesNothing) {
    engine::Engine engine;
    MusicManager::SetIsEnabled(false);
    MusicManager::SetIsEnabled(true);
    EXPECT_FALSE(MusicManager::Instance);
}

}  // namespace

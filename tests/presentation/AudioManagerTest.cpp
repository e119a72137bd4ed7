// The sound effects of a level: each game moment starts its clip on a temporary object at the
// pitch it is meant to have; pops are throttled to one per frame of game time; an empty clip or
// the sound setting silences without leaving objects behind. The moments are raised as the game
// raises them, with the audio recorder standing in for the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "presentation/AudioManager.h"
#include "presentation/BubbleEffects.h"
#include "shooter/BubbleShooter.h"
#include "support/EngineFixture.h"
#include "support/Happenings.h"
#include "support/RaiseEvent.h"
#include "support/TempFolder.h"

namespace {

using engine::RecordingBackend;

constexpr float CLIP_SECONDS = 0.25f;

std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, float seconds = CLIP_SECONDS) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * engine::AudioClip::FREQUENCY) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i / 2) % 800);
    return std::make_shared<engine::AudioClip>(name, std::move(samples));
}

/// One moment of the game and the clip it should sound.
struct Moment {
    const char* clip;
    AudioData AudioManager::Fields::*field;
    std::function<void(engine::Engine&)> raise;
    float minPitch, maxPitch;
    float volume;
};

/// Every moment the manager plays a one-shot for, each with a clip named after its field and a
/// volume of its own, so a mixed-up field shows.
std::vector<Moment> Moments() {
    return {
        {"bubbleExplode", &AudioManager::Fields::bubbleExplode,
         [](engine::Engine& e) { testing_support::PopABubble(e); }, 0.95f, 1.05f, 0.6f},
        {"bubbleCollision", &AudioManager::Fields::bubbleCollision,
         [](engine::Engine& e) { testing_support::BubbleTouchesAWall(e); }, 0.95f, 1.05f, 0.7f},
        {"projectileShot", &AudioManager::Fields::projectileShot,
         [](engine::Engine&) { testing_support::Raise(BubbleShooter::OnProjectileShot); }, 0.95f, 1.05f, 0.8f},
        {"bombCollision", &AudioManager::Fields::bombCollision,
         [](engine::Engine& e) { testing_support::BombTouchesAWall(e); }, 0.95f, 1.05f, 0.9f},
        {"sourceDestroy", &AudioManager::Fields::sourceDestroy,
         [](engine::Engine&) { testing_support::Raise(BubbleFormation::OnSourceDestroyed); }, 0.98f, 1.02f, 1.1f},
        {"bubbleStuck", &AudioManager::Fields::bubbleStuck,
         [](engine::Engine& e) { testing_support::ShotSticksAlone(e); }, 0.95f, 1.05f, 1.2f},
        {"phaseStart", &AudioManager::Fields::phaseStart,
         [](engine::Engine&) { testing_support::Raise(GameManager::OnPhaseStarted); }, 1.0f, 1.0f, 1.3f},
        {"lose", &AudioManager::Fields::lose, [](engine::Engine&) { testing_support::Raise(GameManager::OnGameLost); },
         1.0f, 1.0f, 1.4f},
        {"win", &AudioManager::Fields::win, [](engine::Engine&) { testing_support::Raise(GameManager::OnGameWon); },
         1.0f, 1.0f, 1.5f},
        {"bombExplode", &AudioManager::Fields::bombExplode, [](engine::Engine& e) { testing_support::BombExplodes(e); },
         0.95f, 1.05f, 1.6f},
    };
}

AudioManager::Fields Sounds() {
    AudioManager::Fields fields;
    for (const Moment& moment : Moments()) fields.*moment.field = {Tone(moment.clip), moment.volume};
    fields.bombFuse = {Tone("bombFuse"), 0.5f};
    return fields;
}

class AudioManagerTest : public testing_support::EngineFixture {
protected:
    AudioManagerTest() : _folder(testing_support::MakeUniqueFolder("audio-manager")) {
        engine.SetStore(std::make_unique<engine::KeyValueStore>(_folder));
        auto backend = std::make_unique<RecordingBackend>();
        recorder = backend.get();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(backend));
    }
    ~AudioManagerTest() override {
        engine.SetStore(nullptr);  // its writer finishes before the folder goes
        std::filesystem::remove_all(_folder);
    }

    AudioManager& MakeManager(AudioManager::Fields fields = Sounds()) {
        return Make("AudioManager").AddComponent<AudioManager>(std::move(fields));
    }
    std::vector<RecordingBackend::Record> PlaysOf(const std::string& clip) const {
        std::vector<RecordingBackend::Record> plays;
        for (const auto& play : recorder->plays())
            if (play.clip == clip) plays.push_back(play);
        return plays;
    }
    std::vector<engine::SceneObject*> TempAudio() const {
        std::vector<engine::SceneObject*> found;
        for (engine::SceneObject* object : engine.RootObjects())
            if (object->name.starts_with("TempAudio(")) found.push_back(object);
        return found;
    }
    /// Raises every moment once, each in a frame of its own.
    void RaiseAll() {
        for (const Moment& moment : Moments()) {
            Step();
            moment.raise(engine);
        }
    }

    RecordingBackend* recorder;

private:
    std::filesystem::path _folder;
};

TEST_F(AudioManagerTest, EveryMomentPlaysItsClipOnceOnATemporaryObjectAtItsPitch) {
    MakeManager();
    constexpr int TIMES = 16;
    for (const Moment& moment : Moments()) {
        SCOPED_TRACE(moment.clip);
        for (int i = 0; i < TIMES; ++i) {
            Step();  // a frame apart: pops closer than that are one sound
            const size_t before = TempAudio().size();
            moment.raise(engine);
            const auto objects = TempAudio();
            ASSERT_EQ(objects.size(), before + 1);
            engine::SceneObject& object = *objects.back();
            EXPECT_EQ(object.name, "TempAudio(" + std::string(moment.clip) + ")");
            EXPECT_EQ(object.transform().position(), glm::vec3(0.0f));
            ASSERT_NE(object.GetComponent<engine::AudioSource>(), nullptr);
            EXPECT_TRUE(object.GetComponent<engine::AudioSource>()->isPlaying());
        }
        const auto plays = PlaysOf(moment.clip);
        ASSERT_EQ(plays.size(), size_t(TIMES));
        float low = plays[0].pitch, high = plays[0].pitch;
        for (const auto& play : plays) {
            EXPECT_GE(play.pitch, moment.minPitch);
            EXPECT_LE(play.pitch, moment.maxPitch);
            EXPECT_FLOAT_EQ(play.volume, moment.volume);
            EXPECT_FALSE(play.loop);
            low = std::min(low, play.pitch);
            high = std::max(high, play.pitch);
        }
        if (moment.minPitch == moment.maxPitch)
            EXPECT_EQ(low, 1.0f);
        else
            EXPECT_GT(high - low, 0.4f * (moment.maxPitch - moment.minPitch)) << "drawn anew for every sound";
    }
    EXPECT_TRUE(PlaysOf("bombFuse").empty());
}

TEST_F(AudioManagerTest, ATemporaryObjectGoesHalfASecondAfterItsClipEnds) {
    MakeManager();
    Step();
    testing_support::Raise(GameManager::OnPhaseStarted);
    const engine::Ref<engine::SceneObject> object = TempAudio().front();
    const int lifetimeFrames = static_cast<int>((CLIP_SECONDS + 0.5f) / DT);  // exact at 1/64 s
    Step(lifetimeFrames - 1);
    EXPECT_TRUE(object);
    Step(2);
    EXPECT_FALSE(object);
}

TEST_F(AudioManagerTest, PopsSoundOncePerFrameOfGameTime) {
    MakeManager();
    // The very first pop sounds, even at time 0; the other nineteen of its frame do not.
    ASSERT_EQ(engine::Time::time(), 0.0f);
    for (int i = 0; i < 20; ++i) testing_support::PopABubble(engine);
    EXPECT_EQ(PlaysOf("bubbleExplode").size(), 1u);
    // The next frame's pop sounds: frames are more than 0.001 s apart.
    Step();
    testing_support::PopABubble(engine);
    EXPECT_EQ(PlaysOf("bubbleExplode").size(), 2u);

    // Paused, game time stands still: nothing more until it runs again.
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) {
        Step();
        testing_support::PopABubble(engine);
    }
    EXPECT_EQ(PlaysOf("bubbleExplode").size(), 2u);
    engine::Time::SetTimeScale(1.0f);
    Step();
    testing_support::PopABubble(engine);
    EXPECT_EQ(PlaysOf("bubbleExplode").size(), 3u);

    // A silent pop still counts as the frame's pop: sound switched on after it adds none.
    Step();
    AudioManager::SetIsEnabled(false);
    testing_support::PopABubble(engine);
    AudioManager::SetIsEnabled(true);
    testing_support::PopABubble(engine);
    EXPECT_EQ(PlaysOf("bubbleExplode").size(), 3u);
    Step();
    testing_support::PopABubble(engine);
    EXPECT_EQ(PlaysOf("bubbleExplode").size(), 4u);
}

TEST_F(AudioManagerTest, AnEmptyClipSilencesOnlyItsMoment) {
    for (const Moment& silent : Moments()) {
        SCOPED_TRACE(silent.clip);
        AudioManager::Fields fields = Sounds();
        (fields.*silent.field).audioClip = nullptr;
        AudioManager& manager = MakeManager(std::move(fields));
        const size_t before = recorder->plays().size();
        RaiseAll();
        std::vector<std::string> heard;
        for (size_t i = before; i < recorder->plays().size(); ++i) heard.push_back(recorder->plays()[i].clip);
        std::vector<std::string> expected;
        for (const Moment& moment : Moments())
            if (moment.field != silent.field) expected.push_back(moment.clip);
        EXPECT_EQ(heard, expected);
        for (engine::SceneObject* object : TempAudio())
            EXPECT_NE(object->name, "TempAudio(" + std::string(silent.clip) + ")");
        engine.Destroy(manager.gameObject());
        Step(64);  // the temporary objects are gone too
    }
}

TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndNoObjectIsMade) {
    GameData::SetMusicSetting(false);
    AudioManager& manager = MakeManager();
    EXPECT_FALSE(AudioManager::IsEnabled()) << "read from the store when the manager is made";
    EXPECT_TRUE(manager.IsDisabled());
    RaiseAll();
    EXPECT_TRUE(recorder->plays().empty());
    EXPECT_TRUE(TempAudio().empty());

    // Switched on (as the settings panel does), the very next moments sound again.
    AudioManager::SetIsEnabled(true);
    EXPECT_FALSE(manager.IsDisabled());
    RaiseAll();
    EXPECT_EQ(recorder->plays().size(), Moments().size());
}

TEST_F(AudioManagerTest, ListensOnlyWhileEnabledAndTheNewestManagerIsTheInstance) {
    AudioManager& first = MakeManager();
    AudioManager& second = MakeManager();
    EXPECT_EQ(AudioManager::Instance.Get(), &second);
    engine.Destroy(first.gameObject());
    Step();

    second.SetEnabled(false);
    for (const Moment& moment : Moments()) {
        Step();
        moment.raise(engine);
    }
    EXPECT_TRUE(recorder->plays().empty());
    second.SetEnabled(true);
    RaiseAll();
    EXPECT_EQ(recorder->plays().size(), Moments().size()) << "one manager listening, not two";
}

}  // namespace

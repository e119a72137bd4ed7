// What a player hears and feels around a bomb, on the real "Level" scene with bombs fired the way
// the magazine fires them: the fuse that rides on the bomb, the blast's one bomb sound and one pop
// sound however many bubbles it takes, and a vibration for every one of those bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bubbles/BubbleBomb.h"
#include "game/GameManager.h"
#include "levels/LevelPhase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "presentation/AudioManager.h"
#include "shooter/ShotFlight.h"
#include "support/BoardFixture.h"

namespace {

using engine::HapticPreset;
using engine::RecordingBackend;
using testing_support::BoardFixture;

std::shared_ptr<const engine::AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * engine::AudioClip::FREQUENCY) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i / 2) % 800);
    return std::make_shared<engine::AudioClip>(name, std::move(samples));
}

class BombFeedbackTest : public BoardFixture {
protected:
    BombFeedbackTest() {
        auto audio = std::make_unique<RecordingBackend>();
        recorder = audio.get();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(audio));
        auto haptics = std::make_unique<engine::RecordingHapticsBackend>();
        vibrations = haptics.get();
        engine.Service<engine::HapticsSystem>().UseBackend(std::move(haptics));

        // The fixture's assets are silent: the scene's manager gets sounds to play.
        engine::SceneObject* holder = engine.Find("AudioManager");
        engine.Destroy(*holder->GetComponent<AudioManager>());
        AudioManager::Fields sounds;
        sounds.bombFuse = {Tone("bombFuse", 0.5f), 0.4f};
        sounds.bombExplode = {Tone("bombExplode", 0.5f), 1.0f};
        sounds.bubbleExplode = {Tone("bubbleExplode", 0.2f), 1.0f};
        sounds.sourceDestroy = {Tone("sourceDestroy", 0.5f), 1.0f};
        holder->AddComponent<AudioManager>(std::move(sounds));
        Step();
        _connections += BubbleBomb::OnExploded.Subscribe(events.Noter("exploded"));
    }

    /// A bomb made from the level's template that announces itself in the next frame, then flies.
    engine::Ref<BubbleBomb> SpawnBomb(glm::vec2 from) {
        engine::SceneObject& object = engine.Instantiate(*GameManager::Instance->Prefabs().BubbleBomb(),
                                                         glm::vec3(from, 0.0f), glm::quat(1, 0, 0, 0));
        auto& bomb = *object.GetComponent<BubbleBomb>();
        bomb.EnableCollisions(false);
        Step();
        return bomb;
    }
    void Launch(BubbleBomb& bomb, glm::vec2 velocity) {
        bomb.PrepareForShoot();
        auto& body = bomb.gameObject().AddComponent<engine::Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetFreezeRotation(true);
        body.SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        // Flown under the shot rule, as the magazine flies its shots.
        ShotFlight::InstallIn(body.gameObject().engine().Service<engine::PhysicsWorld>());
        body.AddForce(velocity, engine::ForceMode2D::Impulse);
    }
    /// A source at BOARD with two rows of ten bubbles running right from it, in the phase being
    /// played.
    BubbleFormation& PlaceTwentyBubbles() {
        std::vector<FormationAsset::Bubble> bubbles;
        for (int i = 0; i < 10; ++i) {
            bubbles.push_back(AtXY({1.5f + static_cast<float>(i), 0.0f}, i % 2));
            bubbles.push_back(AtXY({2.0f + static_cast<float>(i), 0.866f}, (i + 1) % 2));
        }
        BubbleFormation& formation = Place(Record(bubbles));
        formation.transform().SetParent(&GameManager::Instance->CurrentPhase()->transform(), true);
        return formation;
    }
    std::vector<RecordingBackend::Record> PlaysOf(const std::string& clip) const {
        std::vector<RecordingBackend::Record> plays;
        for (const auto& play : recorder->plays())
            if (play.clip == clip) plays.push_back(play);
        return plays;
    }
    int Vibrations(HapticPreset preset, int frame) const {
        return static_cast<int>(std::count_if(vibrations->plays().begin(), vibrations->plays().end(), [&](auto& v) {
            return v.preset == preset && static_cast<int>(v.frame) == frame;
        }));
    }

    RecordingBackend* recorder;
    engine::RecordingHapticsBackend* vibrations;

private:
    engine::Connections _connections;
};

TEST_F(BombFeedbackTest, ABlastThatTakesTwentyBubblesSoundsOneBombAndOnePopButVibratesForEach) {
    PlaceTwentyBubbles();
    engine::Ref<BubbleBomb> bomb = SpawnBomb(BOARD + glm::vec2(0.0f, -6.0f));
    Launch(*bomb, {0.0f, 20.0f});  // into the source: the whole formation goes, then the blast
    ASSERT_TRUE(StepUntil([&] { return events.Count("exploded") == 1; }, 200));
    const int frame = events.FirstFrameOf("exploded");
    const auto pops = events.FramesOf("popped");
    ASSERT_EQ(pops.size(), 20u);
    EXPECT_TRUE(std::all_of(pops.begin(), pops.end(), [&](int f) { return f == frame; }));

    const auto bombSounds = PlaysOf("bombExplode");
    ASSERT_EQ(bombSounds.size(), 1u);
    EXPECT_EQ(int(bombSounds[0].frame), frame);
    EXPECT_GE(bombSounds[0].pitch, 0.95f);
    EXPECT_LE(bombSounds[0].pitch, 1.05f);
    const auto popSounds = PlaysOf("bubbleExplode");
    ASSERT_EQ(popSounds.size(), 1u);
    EXPECT_EQ(int(popSounds[0].frame), frame);
    EXPECT_EQ(PlaysOf("sourceDestroy").size(), 1u);

    // The level's presets: a light tap per bubble, a heavy one for the blast and for the source.
    EXPECT_EQ(Vibrations(HapticPreset::LightImpact, frame), 20);
    EXPECT_EQ(Vibrations(HapticPreset::HeavyImpact, frame), 2);
    EXPECT_EQ(vibrations->plays().size(), 22u);
}

TEST_F(BombFeedbackTest, AFuseAttachedLoopsOnTheBombAfterSoundGoesOffUntilTheBombGoes) {
    PlaceTwentyBubbles();
    engine::Ref<BubbleBomb> bomb = SpawnBomb(BOARD + glm::vec2(5.5f, -6.0f));
    const engine::Ref<engine::AudioSource> fuse = bomb->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(fuse) << "attached when the bomb announced itself, before it flies";
    const auto plays = PlaysOf("bombFuse");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_EQ(plays[0].pitch, 1.0f);

    AudioManager::SetIsEnabled(false);
    Launch(*bomb, {0.0f, 20.0f});  // into a bubble of the lower row
    while (events.Count("exploded") == 0 && Frame() < 1000) {
        EXPECT_TRUE(fuse->isPlaying());
        Step();
    }
    ASSERT_EQ(events.Count("exploded"), 1);
    EXPECT_FALSE(bomb);
    EXPECT_FALSE(fuse);
    EXPECT_EQ(recorder->playingCount(), 0) << "the fuse stopped with its bomb, and nothing else started";
    EXPECT_TRUE(PlaysOf("bombExplode").empty());
    EXPECT_TRUE(PlaysOf("bubbleExplode").empty());
}

TEST_F(BombFeedbackTest, ABombSpawnedWithSoundOffNeverGetsAFuse) {
    PlaceTwentyBubbles();
    AudioManager::SetIsEnabled(false);
    engine::Ref<BubbleBomb> bomb = SpawnBomb(BOARD + glm::vec2(5.5f, -6.0f));
    AudioManager::SetIsEnabled(true);  // on again long before it explodes
    Step(10);
    EXPECT_EQ(bomb->GetComponent<engine::AudioSource>(), nullptr);
    Launch(*bomb, {0.0f, 20.0f});
    ASSERT_TRUE(StepUntil([&] { return events.Count("exploded") == 1; }, 200));
    EXPECT_TRUE(PlaysOf("bombFuse").empty());
    EXPECT_EQ(PlaysOf("bombExplode").size(), 1u) << "the blast itself sounds: sound is on by then";
}

}  // namespace

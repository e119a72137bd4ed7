#include "scenes/FeedbackTemplate.h"

#include "platform/audio/AudioSource.h"
#include "platform/haptics/HapticPreset.h"
#include "presentation/AudioManager.h"
#include "presentation/HapticsManager.h"
#include "presentation/MusicManager.h"
#include "presentation/PhaseSlideSweeper.h"

namespace scenes {

using namespace engine;

void AddFeedbackManagers(Engine& engine, const GameContent& content) {
    const SoundsAsset sounds = content.sounds ? *content.sounds : SoundsAsset{};
    engine.CreateObject("AudioManager").AddComponent<AudioManager>(AudioManager::Fields::From(sounds));

    SceneObject& musicObject = engine.CreateObject("MusicManager");
    auto& music = musicObject.AddComponent<AudioSource>();
    music.clip = sounds.music.clip;
    music.volume = sounds.music.volume;
    music.loop = true;
    music.playOnEnable = true;
    // Off until the manager's first frame switches it on from the stored setting, so a player who
    // turned sound off never hears the first instant of the music.
    music.SetEnabled(false);
    musicObject.AddComponent<MusicManager>(Ref<AudioSource>(music));

    auto& haptics = engine.CreateObject("HapticsManager").AddComponent<HapticsManager>();
    haptics.sourceDestroyed = HapticPreset::HeavyImpact;
    haptics.bubblePopped = HapticPreset::LightImpact;
    haptics.bombExploded = HapticPreset::HeavyImpact;
    haptics.gameWon = HapticPreset::Success;
    haptics.gameLost = HapticPreset::Failure;

    engine.CreateObject("PhaseSlideSweeper").AddComponent<PhaseSlideSweeper>();
}

}  // namespace scenes

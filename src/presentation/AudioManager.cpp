/*
 * Turns game events into sound effects. While the component is enabled it listens to bubble, bomb,
 * shooter and game events; nearly all of them end in PlayClip, which puts a one-shot on a
 * throwaway object, while a spawned bomb gets a looping source of its own. One static flag, shared
 * by all managers, decides at the moment of each request whether anything plays.
 */
#include "presentation/AudioManager.h"

#include <string>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleBomb.h"
#include "bubbles/BubbleFormation.h"
#include "data/GameData.h"
#include "game/GameManager.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "presentation/BubbleEffects.h"
#include "shooter/BubbleShooter.h"

namespace {

// Pops, bounces and shots vary a little so repeats do not sound mechanical; the source's big
// moment varies less.
constexpr float VARIED_MIN = 0.95f;
constexpr float VARIED_MAX = 1.05f;
// Pitch factors, where 1 leaves the clip as recorded.
constexpr float SOURCE_MIN = 0.98f;
constexpr float SOURCE_MAX = 1.02f;
/// Pop sounds closer together than this are one sound.
constexpr float POP_SPACING = 0.001f;
/// A temporary sound object outlives its clip by this much.
constexpr float TEMP_AUDIO_GRACE = 0.5f;

AudioData ToAudioData(const SoundAsset& sound) { return {sound.clip, sound.volume}; }

// The draw happens before PlayClip looks at the sound flag, so it is taken even with sound off.
// Moving it behind that check would make the number of draws from the generator depend on the
// player's setting.
float Varied() { return engine::Random::Range(VARIED_MIN, VARIED_MAX); }

}  // namespace

// A new effect needs a line here as well as a field: one left out keeps a null clip, and the play
// methods then skip it without any message.
AudioManager::Fields AudioManager::Fields::From(const SoundsAsset& sounds) {
    Fields fields;
    fields.bubbleCollision = ToAudioData(sounds.bubbleCollision);
    fields.bubbleStuck = ToAudioData(sounds.bubbleStuck);
    fields.bubbleExplode = ToAudioData(sounds.bubbleExplode);
    fields.sourceDestroy = ToAudioData(sounds.sourceDestroy);
    fields.bombFuse = ToAudioData(sounds.bombFuse);
    fields.bombCollision = ToAudioData(sounds.bombCollision);
    fields.bombExplode = ToAudioData(sounds.bombExplode);
    fields.projectileShot = ToAudioData(sounds.projectileShot);
    fields.phaseStart = ToAudioData(sounds.phaseStart);
    fields.win = ToAudioData(sounds.win);
    fields.lose = ToAudioData(sounds.lose);
    return fields;
}

void AudioManager::Awake() {
    Instance = this;
    // The flag is static, so this replaces whatever an earlier manager or a call to SetIsEnabled
    // left there.
    SetIsEnabled(GameData::MusicSetting());
}

// Each handler captures `this`, so OnDisable has to drop them all before the manager goes.
// Enabling twice without that would play every sound twice.
void AudioManager::OnEnable() {
    _connections += Bubble::OnPopped.Subscribe([this] { PlayBubbleExplodeAudio(); });
    _connections += Bubble::OnCollided.Subscribe([this] { PlayBubbleCollisionAudio(); });
    _connections += BubbleShooter::OnProjectileShot.Subscribe([this] { PlayProjectileShotAudio(); });
    // This event hands over the bomb itself, since the fuse has to be attached to that very
    // object.
    _connections += BubbleBomb::OnSpawned.Subscribe([this](BubbleBomb& bomb) { AttachBombFuseAudio(bomb); });
    _connections += BubbleBomb::OnCollided.Subscribe([this] { PlayBombCollisionAudio(); });
    _connections += BubbleBomb::OnBlastStarted.Subscribe([this] { PlayBombExplodeAudio(); });
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { PlaySourceDestroyAudio(); });
    _connections += BubbleFormation::OnBubbleStuck.Subscribe([this] { PlayBubbleStuckAudio(); });
    _connections += GameManager::OnPhaseStarted.Subscribe([this] { PlayPhaseStartAudio(); });
    _connections += GameManager::OnGameLost.Subscribe([this] { PlayLoseAudio(); });
    _connections += GameManager::OnGameWon.Subscribe([this] { PlayWinAudio(); });
}

// Let go in the order they were taken.
void AudioManager::OnDisable() { _connections.Clear(); }

void AudioManager::PlayBubbleExplodeAudio() {
    const float now = engine::Time::time();
    // If two bubbles pop at 2.0 s the second is dropped, and a pop one 60th of a second later is
    // heard again. The starting value is so low that the first pop is never held back.
    if (now < _lastTimePlayedBubbleExplode + POP_SPACING) return;
    PlayClip(_fields.bubbleExplode, Varied());
    // Also while sound is off: switching it on mid-frame does not add a pop to this frame.
    _lastTimePlayedBubbleExplode = now;
}

void AudioManager::PlayBubbleCollisionAudio() { PlayClip(_fields.bubbleCollision, Varied()); }

void AudioManager::PlayProjectileShotAudio() { PlayClip(_fields.projectileShot, Varied()); }

void AudioManager::AttachBombFuseAudio(BubbleBomb& bomb) {
    // Asked once, when the bomb spawns: a bomb that appears while sound is off gets no fuse if
    // sound is switched on later.
    if (!IsEnabled() || !_fields.bombFuse.audioClip) return;
    // On the bomb's own object, so it stops exactly when the bomb goes.
    auto& source = bomb.gameObject().AddComponent<engine::AudioSource>();
    source.clip = _fields.bombFuse.audioClip;
    source.volume = _fields.bombFuse.volume;
    source.loop = true;
    source.Play();
}

void AudioManager::PlayBombCollisionAudio() { PlayClip(_fields.bombCollision, Varied()); }

void AudioManager::PlaySourceDestroyAudio() {
    PlayClip(_fields.sourceDestroy, engine::Random::Range(SOURCE_MIN, SOURCE_MAX));
}

void AudioManager::PlayBubbleStuckAudio() { PlayClip(_fields.bubbleStuck, Varied()); }

// The jingles are tuned: never varied.
void AudioManager::PlayPhaseStartAudio() { PlayClip(_fields.phaseStart, 1.0f); }

void AudioManager::PlayLoseAudio() { PlayClip(_fields.lose, 1.0f); }

void AudioManager::PlayWinAudio() { PlayClip(_fields.win, 1.0f); }

void AudioManager::PlayBombExplodeAudio() { PlayClip(_fields.bombExplode, Varied()); }

// The shared end of all the one-shots. Every call makes its own object and source, so overlapping
// sounds keep separate pitch and volume and do not cut each other off.
void AudioManager::PlayClip(const AudioData& audioData, float pitch) {
    // The clip check must come first, as the clip's name and length are read below.
    if (!IsEnabled() || !audioData.audioClip) return;
    engine::Engine& engine = gameObject().engine();
    engine::SceneObject& object = engine.CreateObject("TempAudio(" + audioData.audioClip->name() + ")");
    object.transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& source = object.AddComponent<engine::AudioSource>();
    source.pitch = pitch;
    source.clip = audioData.audioClip;
    source.volume = audioData.volume;
    source.loop = false;
    source.Play();
    // The delay is counted from now: a clip of 1.2 s has its object removed after 1.7 s. Without
    // this, objects would pile up in the scene with every sound.
    engine.Destroy(object, audioData.audioClip->length() + TEMP_AUDIO_GRACE);
}

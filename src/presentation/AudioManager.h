#pragma once
#include <limits>
#include <utility>

#include "data/SoundsAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Connections.h"
#include "presentation/AudioData.h"

class BubbleBomb;

/// Plays every sound effect of a level: each game moment starts a one-shot on a temporary object
/// at the origin, gone half a second after its clip ends; a bomb gets a looping fuse on its own
/// object, which stops only when the bomb goes. It belongs to its scene: each load of the scene
/// brings a fresh manager, which reads the sound setting again.
class AudioManager : public engine::Behaviour<AudioManager> {
public:
    /// The sounds a scene gives the manager, by the moment each marks.
    struct Fields {
        // Bubbles
        AudioData bubbleCollision;
        AudioData bubbleStuck;
        AudioData bubbleExplode;
        AudioData sourceDestroy;
        // Bombs
        AudioData bombFuse;
        AudioData bombCollision;
        AudioData bombExplode;
        // Everything else
        AudioData projectileShot;
        AudioData phaseStart;
        AudioData win;
        AudioData lose;

        /// The effects of the game's sound list (its music is the music manager's).
        static Fields From(const SoundsAsset& sounds);
    };

    /// The manager created last; the bomb reaches it through this. Reads null once it is gone.
    static inline engine::Ref<AudioManager> Instance;

    /// Whether effects play; read on every request. Set from the stored sound setting when a
    /// manager is created, and by the settings panel.
    static bool IsEnabled() { return _isEnabled; }
    static void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    bool IsDisabled() const { return !_isEnabled; }

    AudioManager() = default;
    explicit AudioManager(Fields fields) : _fields(std::move(fields)) {}

    /// The bomb's blast.
    void PlayBombExplodeAudio();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayBubbleExplodeAudio();
    void PlayBubbleCollisionAudio();
    void PlayProjectileShotAudio();
    void AttachBombFuseAudio(BubbleBomb& bomb);
    void PlayBombCollisionAudio();
    void PlaySourceDestroyAudio();
    void PlayBubbleStuckAudio();
    void PlayPhaseStartAudio();
    void PlayLoseAudio();
    void PlayWinAudio();
    void PlayClip(const AudioData& audioData, float pitch);

    static inline bool _isEnabled = true;

    Fields _fields;
    /// Game time of the last pop sound. Game time stands still within a frame, so however many
    /// bubbles pop in one frame (a blast, a collection) only the first is heard.
    float _lastTimePlayedBubbleExplode = std::numeric_limits<float>::lowest();
    engine::Connections _connections;
};

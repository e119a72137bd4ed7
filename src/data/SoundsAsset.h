#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

/// One sound of the game as the asset folder sets it: the clip (none means silence) and the volume
/// it is played at.
struct SoundAsset {
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
};

/// Every sound the game plays, read from audio/Sounds.json: the effects by the moment they mark,
/// and the background music.
struct SoundsAsset {
    SoundAsset bubbleCollision;
    SoundAsset bubbleStuck;
    SoundAsset bubbleExplode;
    SoundAsset sourceDestroy;
    SoundAsset bombFuse;
    SoundAsset bombCollision;
    SoundAsset bombExplode;
    SoundAsset projectileShot;
    SoundAsset phaseStart;
    SoundAsset win;
    SoundAsset lose;
    SoundAsset music;
};

#pragma once
#include <cstdint>
#include <memory>

#include "data/GameAssets.h"
#include "playtest/PlayRecord.h"
#include "playtest/Strategy.h"

namespace engine {
class KeyValueStore;
}

namespace playtest {

/// One play of one level from its load to its end, headless, in an engine of its own (so no
/// play leaves anything behind for the next: the catalogue's run-time notes, the music, the
/// tutorial objects all start afresh), with no drawing and no sound.
class Playthrough {
public:
    /// The frame time of every play: a phone's 60 frames a second.
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    /// Game seconds a play may take before it counts as a soft-lock: far more than any shot
    /// takes to land, pop and slide the next phase in.
    static constexpr float SecondsPerShotCap = 20.0f;
    static constexpr float SecondsCapBase = 60.0f;

    /// `assets` must have loaded without problems. `store` is the play's own player store (the
    /// level is chosen through the progress, as the game does): give every play an empty one, so
    /// a play is the same for the same level, strategy and seed. The engine's generator is seeded
    /// with `seed`.
    static PlayRecord Play(const GameAssets& assets, int32_t level, const Strategy& strategy, uint32_t seed,
                           std::unique_ptr<engine::KeyValueStore> store);
};

}  // namespace playtest

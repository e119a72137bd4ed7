#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

/// Which voice holds each mixer channel. A new voice takes the lowest free channel; when none is
/// free it steals the oldest voice that is not kept, so loops and music survive any burst of short
/// sounds. Shared by the SDL_mixer backend and the recorder, so tests see the real policy.
class ChannelTable {
public:
    explicit ChannelTable(int channels);

    struct Grant {
        int channel = -1;
        VoiceId stolen = 0;  ///< the voice that had to give the channel up, or 0
    };
    /// A channel for `voice`, or nothing when every channel holds a kept voice.
    std::optional<Grant> Acquire(VoiceId voice, bool keep);
    void Release(int channel);
    /// The channel `voice` plays on, or -1.
    int ChannelOf(VoiceId voice) const;
    VoiceId VoiceOn(int channel) const { return _slots[channel].voice; }
    int size() const { return static_cast<int>(_slots.size()); }

private:
    struct Slot {
        VoiceId voice = 0;
        bool keep = false;
        uint64_t order = 0;
    };
    std::vector<Slot> _slots;
    uint64_t _nextOrder = 1;
};

}  // namespace engine

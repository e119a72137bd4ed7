/*
 * Finds channels by scanning the slots, where voice 0 marks a free one.
 */
#include "platform/audio/ChannelTable.h"

namespace engine {

ChannelTable::ChannelTable(int channels) : _slots(static_cast<size_t>(channels)) {}

std::optional<ChannelTable::Grant> ChannelTable::Acquire(VoiceId voice, bool keep) {
    int chosen = -1;
    for (int i = 0; i < size() && chosen < 0; ++i)
        if (_slots[i].voice == 0) chosen = i;
    Grant grant;
    if (chosen < 0) {
        for (int i = 0; i < size(); ++i) {
            const Slot& slot = _slots[i];
            if (slot.keep) continue;
            // The lowest order is the oldest voice: with orders 7, 4 and 9, and 4 kept, the voice
            // with 7 gives way.
            if (chosen < 0 || slot.order < _slots[chosen].order) chosen = i;
        }
        if (chosen < 0) return std::nullopt;
        grant.stolen = _slots[chosen].voice;
    }
    _slots[chosen] = {voice, keep, _nextOrder++};
    grant.channel = chosen;
    return grant;
}

void ChannelTable::Release(int channel) {
    // Ignores the -1 that ChannelOf returns for an unknown voice.
    if (channel >= 0 && channel < size()) _slots[channel] = {};
}

int ChannelTable::ChannelOf(VoiceId voice) const {
    // Free slots hold 0, so a search for 0 would find one.
    if (voice == 0) return -1;
    for (int i = 0; i < size(); ++i)
        if (_slots[i].voice == voice) return i;
    return -1;
}

}  // namespace engine

/*
 * Forwards each static call to the current engine's HapticsSystem, looked up anew every time, so
 * no state is held here.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/Engine.h"
#include "platform/haptics/HapticsSystem.h"

namespace engine {

namespace {
HapticsSystem& System() { return Engine::Current().Service<HapticsSystem>(); }
}  // namespace

void Haptics::SetHapticsActive(bool active) { System().SetActive(active); }
bool Haptics::hapticsActive() { return System().active(); }
void Haptics::Play(HapticPreset preset) { System().Play(preset); }

}  // namespace engine

/*
 * Maps each haptic preset to a list of millisecond times and, in Emscripten builds, hands that
 * list to the web page; in other builds playing a preset does nothing.
 */
#include "platform/haptics/VibrationBackend.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

std::vector<int> VibrationBackend::PatternFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return {10};
        case HapticPreset::Success: return {35, 60, 35};
        case HapticPreset::Warning: return {60, 80, 60};
        // Three 80 ms pulses with 60 ms pauses between them, 360 ms in all.
        case HapticPreset::Failure: return {80, 60, 80, 60, 80};
        case HapticPreset::LightImpact: return {15};
        case HapticPreset::MediumImpact: return {30};
        case HapticPreset::HeavyImpact: return {50};
        case HapticPreset::RigidImpact: return {20};                 // short and hard
        case HapticPreset::SoftImpact: return {12, 12, 12, 12, 12};  // a gentle flutter
        case HapticPreset::None: return {};
    }
    // A value that matches no case gets the empty pattern, as None does.
    return {};
}

void VibrationBackend::Play(HapticPreset preset, uint64_t) {
#ifdef __EMSCRIPTEN__
    WebPage::Vibrate(PatternFor(preset));
#else
    (void)preset;
#endif
}

}  // namespace engine

/*
 * Maps each haptic preset to its enumerator's name as static text, so the returned view never
 * dangles.
 */
#include "platform/haptics/HapticPreset.h"

namespace engine {

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
        case HapticPreset::None: return "None";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // about an unnamed preset.
    return "?";
}

}  // namespace engine

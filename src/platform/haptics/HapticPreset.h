#pragma once
#include <string_view>

namespace engine {

/// The standard vibration presets. A preset field left unset holds the first, Selection.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

inline constexpr HapticPreset ALL_HAPTIC_PRESETS[] = {
    HapticPreset::Selection,   HapticPreset::Success,      HapticPreset::Warning,     HapticPreset::Failure,
    HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact, HapticPreset::RigidImpact,
    HapticPreset::SoftImpact,  HapticPreset::None,
};

std::string_view ToString(HapticPreset preset);

}  // namespace engine

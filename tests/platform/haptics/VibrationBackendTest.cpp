// The browser's vibration patterns: navigator.vibrate takes on and off times starting with on, so a
// pattern that ends "off" wastes a pause and one with a zero or a huge time is a broken preset.
#include "platform/haptics/VibrationBackend.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

using namespace engine;

namespace {

TEST(VibrationBackendTest, EveryPresetButNoneIsAPatternEndingOnAPulse) {
    std::set<std::vector<int>> distinct;
    for (HapticPreset preset : ALL_HAPTIC_PRESETS) {
        SCOPED_TRACE(std::string(ToString(preset)));
        const std::vector<int> pattern = VibrationBackend::PatternFor(preset);
        if (preset == HapticPreset::None) {
            EXPECT_TRUE(pattern.empty());
            continue;
        }
        ASSERT_FALSE(pattern.empty());
        EXPECT_EQ(pattern.size() % 2, 1u) << "ends on a pause";
        for (int ms : pattern) EXPECT_TRUE(ms > 0 && ms <= 200) << ms;
        EXPECT_LE(std::accumulate(pattern.begin(), pattern.end(), 0), 500) << "longer than a moment of play";
        distinct.insert(pattern);
    }
    // A player tells them apart: no two presets feel the same.
    EXPECT_EQ(distinct.size(), std::size(ALL_HAPTIC_PRESETS) - 1);
}

TEST(VibrationBackendTest, AHeavierImpactVibratesLongerAndNotificationsPulse) {
    const auto length = [](HapticPreset preset) {
        const std::vector<int> pattern = VibrationBackend::PatternFor(preset);
        return std::accumulate(pattern.begin(), pattern.end(), 0);
    };
    EXPECT_LT(length(HapticPreset::LightImpact), length(HapticPreset::MediumImpact));
    EXPECT_LT(length(HapticPreset::MediumImpact), length(HapticPreset::HeavyImpact));
    for (HapticPreset preset : {HapticPreset::Success, HapticPreset::Warning, HapticPreset::Failure})
        EXPECT_GE(VibrationBackend::PatternFor(preset).size(), 3u) << ToString(preset);
    EXPECT_LT(length(HapticPreset::Success), length(HapticPreset::Failure));
}

}  // namespace

// Haptics: the global switch gates every preset; each preset reaches the device when on.
#include "platform/haptics/Haptics.h"

#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/haptics/RumbleBackend.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Sends requests through the static Haptics calls and checks what arrives at the device side. The
// fixture hands the engine's HapticsSystem a recording backend and keeps a plain pointer to read
// the plays from. Two further tests do without the fixture: one builds engines in turn to check
// the starting state of the switch, the other checks the rumble pulse chosen for each preset.
class HapticsTest : public EngineFixture {
protected:
    HapticsTest() {
        auto backend = std::make_unique<RecordingHapticsBackend>();
        // Taken before the move below, which leaves the unique_ptr null; the system owns the
        // backend from then on.
        recorder = backend.get();
        engine.Service<HapticsSystem>().UseBackend(std::move(backend));
    }
    RecordingHapticsBackend* recorder;
};

TEST_F(HapticsTest, SwitchedOffNoPresetGetsThrough) {
    Haptics::SetHapticsActive(false);
    EXPECT_FALSE(Haptics::hapticsActive());
    for (int round = 0; round < 20; ++round)  // a bomb's burst of pops in one frame
        for (HapticPreset preset : ALL_HAPTIC_PRESETS) Haptics::Play(preset);
    EXPECT_TRUE(recorder->plays().empty());
}

TEST_F(HapticsTest, SwitchedOnEveryPresetIsPassedOnInOrderWithItsFrame) {
    EXPECT_TRUE(Haptics::hapticsActive());  // on at start
    Step(2);
    for (HapticPreset preset : ALL_HAPTIC_PRESETS) Haptics::Play(preset);
    ASSERT_EQ(recorder->plays().size(), std::size(ALL_HAPTIC_PRESETS));
    for (size_t i = 0; i < std::size(ALL_HAPTIC_PRESETS); ++i) {
        EXPECT_EQ(recorder->plays()[i].preset, ALL_HAPTIC_PRESETS[i]) << ToString(ALL_HAPTIC_PRESETS[i]);
        // Two frames ran before the requests, so all of them carry frame 2.
        EXPECT_EQ(recorder->plays()[i].frame, 2u);
    }
}

TEST_F(HapticsTest, SwitchTakesEffectForTheVeryNextRequest) {
    Haptics::Play(HapticPreset::Success);
    Haptics::SetHapticsActive(false);
    Haptics::Play(HapticPreset::Failure);
    Haptics::SetHapticsActive(true);
    Haptics::Play(HapticPreset::HeavyImpact);
    // The request made while switched off is dropped, not held back until the switch is on again.
    ASSERT_EQ(recorder->plays().size(), 2u);
    EXPECT_EQ(recorder->plays()[0].preset, HapticPreset::Success);
    EXPECT_EQ(recorder->plays()[1].preset, HapticPreset::HeavyImpact);
}

TEST(HapticsEngineTest, AFreshEngineStartsSwitchedOn) {
    {
        // Destroyed at the end of the block, so the second engine is built after the first was
        // switched off and must not inherit that.
        engine::Engine first;
        Haptics::SetHapticsActive(false);
    }
    engine::Engine second;
    EXPECT_TRUE(Haptics::hapticsActive());
}

TEST(RumbleBackendTest, EveryPresetButNoneIsAPulseAndImpactsGrowStronger) {
    for (HapticPreset preset : ALL_HAPTIC_PRESETS) {
        const auto pulse = RumbleBackend::PulseFor(preset);
        if (preset == HapticPreset::None) {
            EXPECT_EQ(pulse.milliseconds, 0u);
        } else {
            EXPECT_GT(pulse.milliseconds, 0u) << ToString(preset);
            EXPECT_GT(pulse.strength, 0.0f) << ToString(preset);
            EXPECT_LE(pulse.strength, 1.0f) << ToString(preset);
        }
    }
    // Strictly less: two impacts of equal strength would fail.
    EXPECT_LT(RumbleBackend::PulseFor(HapticPreset::LightImpact).strength,
              RumbleBackend::PulseFor(HapticPreset::MediumImpact).strength);
    EXPECT_LT(RumbleBackend::PulseFor(HapticPreset::MediumImpact).strength,
              RumbleBackend::PulseFor(HapticPreset::HeavyImpact).strength);
}

}  // namespace

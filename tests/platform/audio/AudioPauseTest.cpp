// Paused, the sound holds where it is: a voice that would have ended plays on after the resume,
// and a sound started while paused is heard. On the real mixer (SDL's dummy driver plays in real
// time) and on the recorder's model of it.
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerBackend.h"
#include "platform/audio/RecordingBackend.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

std::shared_ptr<AudioClip> Tone(float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * AudioClip::FREQUENCY) * 2, 300);
    return std::make_shared<AudioClip>("tone", std::move(samples));
}

class AudioPauseTest : public testing_support::EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            auto mixer = MixerBackend::Open();
            if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy driver";
            audio().UseBackend(std::move(mixer));
        } else {
            audio().UseBackend(std::make_unique<RecordingBackend>());
        }
    }
    AudioSystem& audio() { return engine.Service<AudioSystem>(); }
    /// Frames over `seconds` of real time (the mixer plays by the clock, the recorder by the frames).
    void Wait(float seconds) {
        const int frames = static_cast<int>(seconds / DT);
        for (int i = 0; i < frames; ++i) {
            if (GetParam()) SDL_Delay(static_cast<Uint32>(1000.0f * DT));
            Step();
        }
    }
};

TEST_P(AudioPauseTest, APausedVoiceHoldsAndPlaysOnAfterTheResume) {
    const VoiceId held = audio().Play({Tone(0.1f)});
    ASSERT_NE(held, 0u);
    audio().SetPaused(true);
    EXPECT_TRUE(audio().paused());
    const VoiceId during = audio().Play({Tone(0.1f)});
    Wait(0.4f);
    EXPECT_TRUE(audio().IsPlaying(held)) << "it would have ended three times over";
    EXPECT_FALSE(audio().IsPlaying(during)) << "a sound started while paused is heard (and ends)";
    audio().SetPaused(false);
    Wait(0.4f);
    EXPECT_FALSE(audio().IsPlaying(held));
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioPauseTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SdlMixer" : "Recorder"; });

}  // namespace

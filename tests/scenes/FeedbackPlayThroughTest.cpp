#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bubbles/BubbleBomb.h"
#include "data/GameData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingBackend.h"
#include "platform/haptics/HapticsSystem.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/ui/Text.h"
#include "presentation/BubbleProgressBar.h"
#include "presentation/HapticsManager.h"
#include "presentation/UI_CurrencyDisplayer.h"
#include "support/PlayingFixture.h"

namespace {

using namespace testing_support;
using engine::HapticPreset;

/// The shipped level 3 (three phases) played to a win by touch, with everything a player hears,
/// feels and sees on the way recorded: the sounds, the vibrations, the publisher's reports and the
/// HUD.
class FeedbackPlayThroughTest : public PlayingFixture {
protected:
    FeedbackPlayThroughTest() {
        auto sounds = std::make_unique<engine::RecordingBackend>();
        audio = sounds.get();
        engine.Service<engine::AudioSystem>().UseBackend(std::move(sounds));
        auto vibrations = std::make_unique<engine::RecordingHapticsBackend>();
        haptics = vibrations.get();
        engine.Service<engine::HapticsSystem>().UseBackend(std::move(vibrations));
        engine.Service<engine::PrivacyManager>().Answer(false, true);
    }

    /// The clip names heard, frame by frame.
    std::map<uint64_t, std::vector<std::string>> HeardByFrame() const {
        std::map<uint64_t, std::vector<std::string>> heard;
        for (const auto& play : audio->plays()) heard[play.frame].push_back(play.clip);
        return heard;
    }
    int Heard(const std::string& clip) const {
        int count = 0;
        for (const auto& play : audio->plays()) count += play.clip == clip;
        return count;
    }
    int Felt(HapticPreset preset) const {
        int count = 0;
        for (const auto& play : haptics->plays()) count += play.preset == preset;
        return count;
    }
    std::vector<nlohmann::json> Reports() const {
        std::vector<nlohmann::json> reports;
        std::ifstream file(dataFolder / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) reports.push_back(nlohmann::json::parse(line));
        return reports;
    }

    engine::RecordingBackend* audio = nullptr;
    engine::RecordingHapticsBackend* haptics = nullptr;
};

TEST_F(FeedbackPlayThroughTest, AWonLevelIsReportedHeardFeltAndShown) {
    StartLevel(2);
    ASSERT_EQ(Manager().Level().LevelAsInt, 3);
    const int phases = static_cast<int>(Manager().Level().PhasesPrefabs().size());
    ASSERT_EQ(phases, 3);
    const auto bars = engine.FindObjectsOfType<BubbleProgressBar>();
    ASSERT_EQ(bars.size(), 1u);
    const BubbleProgressBar& bar = *bars[0];
    int phasesWon = 0;
    engine::Connections watch;
    watch += GameManager::OnPhaseWon.Subscribe([&] { ++phasesWon; });
    int bombs = 0;
    watch += BubbleBomb::OnExploded.Subscribe([&] { ++bombs; });

    WaitSettled();
    EXPECT_FLOAT_EQ(bar.desiredValue(), 0.0f);
    // Shot by shot: the bar heads for the share of phases won so far.
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim();
        ASSERT_TRUE(aim) << "no aim reaches anything from the loaded projectile";
        DragAndRelease(*aim);
        Step();
        EXPECT_FLOAT_EQ(bar.desiredValue(), static_cast<float>(phasesWon) / static_cast<float>(phases));
    }
    ASSERT_EQ(Manager().State(), GameState::Won);
    EXPECT_EQ(phasesWon, phases);
    EXPECT_FLOAT_EQ(bar.desiredValue(), 1.0f);

    // The publisher hears of the start, then of the win with the gems earned.
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "game_started");
    EXPECT_EQ(reports[0]["level"], "3");
    EXPECT_EQ(reports[1]["event"], "game_finished");
    EXPECT_EQ(reports[1]["complete"], true);
    EXPECT_EQ(reports[1]["score"].get<float>(), static_cast<float>(Manager().CurrencyEarnedThisLevel()));
    EXPECT_GT(Manager().CurrencyEarnedThisLevel(), 0u);
    EXPECT_EQ(reports[1]["level"], "3");

    // The sounds: every shot, the pops at most one a frame, each source, the win at its own pitch.
    const SoundsAsset& sounds = *content.sounds;
    ASSERT_TRUE(sounds.projectileShot.clip && sounds.bubbleExplode.clip && sounds.sourceDestroy.clip &&
                sounds.win.clip);
    EXPECT_GE(Heard(sounds.projectileShot.clip->name()), phases);
    EXPECT_EQ(Heard(sounds.sourceDestroy.clip->name()), sources);
    EXPECT_GE(Heard(sounds.bubbleExplode.clip->name()), 1);
    for (const auto& [frame, clips] : HeardByFrame()) {
        int pops = 0;
        for (const auto& clip : clips) pops += clip == sounds.bubbleExplode.clip->name();
        EXPECT_LE(pops, 1) << "frame " << frame;
    }
    int wins = 0;
    for (const auto& play : audio->plays()) {
        if (play.clip != sounds.win.clip->name()) continue;
        ++wins;
        EXPECT_EQ(play.pitch, 1.0f);
    }
    EXPECT_EQ(wins, 1);

    // The vibrations of the source, the pops and the win, with the presets the scene chose.
    const auto managers = engine.FindObjectsOfType<HapticsManager>();
    ASSERT_EQ(managers.size(), 1u);
    const HapticsManager& felt = *managers[0];
    EXPECT_EQ(Felt(felt.gameWon), 1);
    // A bomb's blast may share the source's preset.
    const int alike = sources + (felt.bombExploded == felt.sourceDestroyed ? bombs : 0);
    EXPECT_EQ(Felt(felt.sourceDestroyed), alike + (felt.gameWon == felt.sourceDestroyed ? 1 : 0));
    EXPECT_GE(Felt(felt.bubblePopped), 1);

    // The gem label shows the stored total.
    const auto labels = engine.FindObjectsOfType<UI_CurrencyDisplayer>();
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_TRUE(labels[0]->textMesh);
    EXPECT_EQ(labels[0]->textMesh->text, std::to_string(GameData::TotalPlayerCurrency()));
    EXPECT_GT(GameData::TotalPlayerCurrency(), 0);
}

}  // namespace

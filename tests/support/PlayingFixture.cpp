/*
 * Plays a level shot by shot with the bot, while formation events count collected bubbles and
 * destroyed sources. Each shot is a ChooseAim, which waits for the bot to be ready, then a
 * DragAndRelease, which fires and waits for rest. Both loops repeat that pair while the level is
 * in play and the magazine holds shots.
 */
#include "support/PlayingFixture.h"

#include <gtest/gtest.h>

#include "bubbles/BubbleFormation.h"

namespace testing_support {

namespace {

// Long enough for the slowest wait a level has: a four-phase glide, a phase's pause and slide.
constexpr int MostFramesToWait = 64 * 10;

}  // namespace

PlayingFixture::PlayingFixture() : ShootingFixture(ShippedAssets()) {
    _connections += BubbleFormation::OnBubbleCollected.Subscribe([this] { ++collected; });
    _connections += BubbleFormation::OnSourceDestroyed.Subscribe([this] { ++sources; });
}

std::optional<playtest::Bot::Aim> PlayingFixture::ChooseAim(bool toWin) {
    // Gives up after 640 frames, ten seconds at 1/64 s each.
    if (!bot.WaitUntilReady(MostFramesToWait)) return std::nullopt;
    return toWin ? bot.Choose() : bot.ChooseMiss();
}

void PlayingFixture::DragAndRelease(const playtest::Bot::Aim& aim) {
    ASSERT_TRUE(bot.Fire(aim)) << "the drag fired nothing";
    ASSERT_TRUE(bot.WaitForRest(MostFramesToWait)) << "the shot never landed, or its chain reaction never ended";
}

int PlayingFixture::PlayToTheEnd() {
    int fired = 0;
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim();
        if (!aim) {
            ADD_FAILURE() << "no aim reaches anything from the loaded projectile";
            break;
        }
        DragAndRelease(*aim);
        // A failed ASSERT in DragAndRelease returns from that method only, so the loop has to ask
        // the test itself. The failed shot is not counted.
        if (::testing::Test::HasFatalFailure()) break;
        ++fired;
    }
    return fired;
}

void PlayingFixture::MissEveryShot() {
    while (Manager().State() == GameState::Playing && Magazine().Count() > 0) {
        const auto aim = ChooseAim(false);
        ASSERT_TRUE(aim);
        DragAndRelease(*aim);
    }
}

}  // namespace testing_support

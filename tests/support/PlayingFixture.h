#pragma once
#include <optional>

#include "platform/events/Connections.h"
#include "playtest/Bot.h"
#include "support/ShootingFixture.h"

namespace testing_support {

/// The shipped game, played through its touch input as a player would, by the playtest bot (its
/// strong aim: the game's own tool plays the same way).
class PlayingFixture : public ShootingFixture {
protected:
    PlayingFixture();

    /// Waits until a shot would fly the line the bot predicts (see playtest::Bot), then the strong
    /// aim for the loaded projectile: a straight path or a rebound onto a source if there is one,
    /// else onto a bubble of its own colour, else anything it sticks to. With `toWin` false it never
    /// aims at a source. Nothing when the level is not in play or no aim reaches anything.
    std::optional<playtest::Bot::Aim> ChooseAim(bool toWin = true);
    /// Drags from above the shooter along `aim` and lifts there, then waits for the shot to land
    /// and its chain reaction to run its course.
    void DragAndRelease(const playtest::Bot::Aim& aim);
    /// Shoots with ChooseAim until the level is won or the shots run out; the shots fired.
    int PlayToTheEnd();
    /// Spends every shot of the level without ever reaching its source.
    void MissEveryShot();
    template <class Screen>
    engine::Button* ButtonOf(const char* name) const {
        const auto screens = engine.FindObjectsOfType<Screen>();
        return screens.empty() ? nullptr : ButtonNamed(*screens.front(), name);
    }

    int collected = 0;
    int sources = 0;
    playtest::Bot bot{engine, playtest::Strategy{}, 1, DT};

private:
    engine::Connections _connections;
};

}  // namespace testing_support

#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/events/Connections.h"
#include "support/ShootingFixture.h"

namespace testing_support {

/// The shipped game, played through its touch input as a player would: for every shot the aim is
/// chosen by asking the live scene where the loaded projectile would go.
class PlayingFixture : public ShootingFixture {
protected:
    PlayingFixture();

    /// The aim for the loaded projectile: a straight path or a rebound onto a source if there is
    /// one, else onto a bubble of its own colour, else anything it sticks to; the world point to
    /// drag to is along that direction. With `toWin` false it never aims at a source.
    std::optional<glm::vec2> ChooseAim(bool toWin = true) const;
    /// Drags from above the shooter to `aim` and lifts there, then waits for the shot to land
    /// and its chain reaction to run its course.
    void DragAndRelease(glm::vec2 aim);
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

private:
    engine::Connections _connections;
};

}  // namespace testing_support

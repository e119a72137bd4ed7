#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/events/Connections.h"
#include "playtest/Strategy.h"

class BubbleShooter;
class BubbleMagazine;
class GameManager;
class IProjectile;

namespace playtest {

/// A player made of code: reads the live "Level" scene, picks an aim for the loaded projectile as
/// its strategy says, and plays it through the engine's touch input (a press above the shooter, a
/// drag to the aim, the release), stepping the engine's frames itself.
///
/// It aims only when a player could see what the line shows and the shot would fly it: the
/// camera has ended its glide onto the phase being played (a level of several phases glides one
/// second per phase, and until then the bottom wall stands between the shooter and the bubbles),
/// no phase slides or waits to slide, no chain reaction runs, nothing is in flight, and the loaded
/// projectile has (all but) arrived in its slot at the magazine. It predicts the line from where
/// the shot will leave, along the direction the shooter measures from the magazine's fixed point.
class Bot {
public:
    /// What an aim is predicted to do.
    enum class Ends { Nothing, Bursts, Bubble, OwnColour, Source };
    struct Aim {
        /// Where the shot will leave from, and the unit direction it leaves along (the shooter
        /// aims from the magazine's fixed point towards the drag, so the drag lies along it from there).
        glm::vec2 origin{0.0f};
        glm::vec2 direction{0.0f, 1.0f};
        Ends ends = Ends::Nothing;
        /// The lattice slot a bubble will take, when it sticks.
        std::optional<glm::vec2> landing;
    };

    /// How far from its slot the loaded projectile may still be when the bot aims, as a player
    /// waits for the next bubble to arrive.
    static constexpr float SettledDistance = 0.01f;
    /// Frames of the loaded projectile's glide between an aim and its shot leaving: Fire presses,
    /// drags and releases in three frames, and the release's frame fires before that frame's glide.
    static constexpr int GlideFramesBeforeTheShot = 2;
    /// How far from the magazine the drag ends: far enough above the shooter's aiming threshold
    /// for every aim the bot takes (10 degrees up gives 1.04 units).
    static constexpr float DragReach = 6.0f;

    /// `seed` drives the strategy's own random choices (the game's draws come from the engine's
    /// generator, which the caller seeds); `frameSeconds` is the time step of every frame it runs.
    Bot(engine::Engine& engine, Strategy strategy, uint32_t seed, float frameSeconds);

    const Strategy& strategy() const { return _strategy; }

    /// A level is being played and could take a shot: playing, shots left, shooter not locked.
    bool InPlay() const;
    /// In play, and everything above holds: an aim now is what a shot would fly.
    bool ReadyToAim() const;
    /// Runs frames until ReadyToAim or the level ends, at most `maxFrames`; whether it is ready.
    bool WaitUntilReady(int maxFrames);

    /// The strategy's aim for the loaded projectile; nothing when no aim reaches anything.
    std::optional<Aim> Choose();
    /// The aim that never reaches a source, onto a bubble of another colour where it can (so
    /// nothing pops): for spending shots without winning.
    std::optional<Aim> ChooseMiss() const;
    /// Where the loaded projectile would go along the unit `direction` from the firing point.
    Aim Predict(glm::vec2 direction) const;

    /// The world point the drag ends on for `aim`: the shooter fires from the magazine towards it.
    glm::vec2 DragPoint(const Aim& aim) const;
    /// Presses above the shooter, drags to the aim and lifts; true when the shot left.
    bool Fire(const Aim& aim);
    /// Runs frames until the shot has landed and its chain reaction is over, or the level has
    /// ended; at most `maxFrames`. False when it ran out of frames.
    bool WaitForRest(int maxFrames);

    /// Shots that left the shooter since the bot was made.
    int shotsFired() const { return _shotsFired; }

private:
    struct Scanned {
        Aim aim;
        float degrees;
    };
    /// Every quarter degree from 15 to 165, predicted.
    std::vector<Scanned> Scan() const;
    std::optional<Aim> Strongest(bool toWin) const;
    /// The magazine's fixed point, which the shooter aims from.
    glm::vec2 FiringPoint() const;
    /// Where the loaded projectile will be when the shot leaves: it is still gliding into its slot,
    /// and a guarded source's gap is narrower than what it has left to go.
    glm::vec2 LaunchPoint() const;
    float Uniform(float low, float high);
    void Step();

    GameManager* Manager() const;
    BubbleShooter* Shooter() const;
    BubbleMagazine* Magazine() const;

    engine::Engine& _engine;
    Strategy _strategy;
    std::mt19937 _random;
    float _frameSeconds;
    int _shotsFired = 0;
    engine::Connections _connections;
};

}  // namespace playtest

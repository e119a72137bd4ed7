#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/events/Connection.h"

namespace engine {

class Engine;

/// Tells the window loop when the game is at rest, so it may draw fewer frames (an engine
/// service: `engine.Service<RestWatch>()`). At rest means: no input for `QUIET_SECONDS` of real
/// time and no press held, and nothing of the play moves: no awake dynamic body and no kinematic
/// body with a speed, no tween that ends (a tween looping for ever is ambient), no animator
/// playing a clip that ends, no particles alive, and no claim held (the game's own sequences the
/// engine cannot see, such as a chain reaction waiting between pops). Looping ambient motion (a
/// hint's tapping hand, a pulsing star, a swaying liquid, turning light shafts) does not count.
///
/// Only pacing listens: what a frame computes never depends on it, so a recording (which holds
/// each frame's time step) replays the same whatever rate it was made at.
class RestWatch {
public:
    /// What keeps the game from resting, the first found in this order.
    enum class Motion { None, Input, Claim, Body, Tween, Animation, Particles };

    static constexpr float QUIET_SECONDS = 1.0f;

    /// Held for as long as the game's own sequence runs (a coroutine's local, a component's
    /// member): while any is held the game is not at rest. Moving one hands the claim on. It
    /// shares the count with its watch, so one ended after the engine (a coroutine frame freed
    /// late) is harmless.
    class Claim {
    public:
        Claim() = default;
        explicit Claim(const RestWatch& watch);
        ~Claim() { Release(); }
        Claim(Claim&& other) noexcept = default;
        Claim& operator=(Claim&& other) noexcept;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        bool held() const { return _count != nullptr; }

    private:
        void Release();
        std::shared_ptr<size_t> _count;
    };

    explicit RestWatch(Engine& engine);
    ~RestWatch();
    RestWatch(const RestWatch&) = delete;
    RestWatch& operator=(const RestWatch&) = delete;

    /// A claim on the current engine's watch, for game code.
    static Claim Hold();

    /// What moves as the last frame left it (read between frames).
    Motion WhatMoves() const;
    /// The same, input aside: what of the play moves (None while a drag aims at a still board).
    Motion PlayMotion() const;
    bool AtRest() const { return WhatMoves() == Motion::None; }
    size_t claims() const { return *_claims; }
    /// Something the watch does not look for moved in this frame (particles flying, which are
    /// too many to look for): the game does not rest after it.
    void Stir(Motion what);
    /// Real seconds since the last input was applied (0 while a press is held).
    float quietSeconds() const { return _quiet; }

private:
    void AfterInput();

    Engine& _engine;
    int _hook = 0;
    Connection _applied;
    bool _inputThisFrame = false;
    float _quiet = 0.0f;
    Motion _stirred = Motion::None;
    uint64_t _stirredFrame = 0;
    std::shared_ptr<size_t> _claims = std::make_shared<size_t>(0);
};

}  // namespace engine

#pragma once

/// The game's speed: the time scale and the physics step move together, so a slowed or paused
/// game keeps as many physics steps per second of play.
class TimeManager {
public:
    /// The physics step at normal speed, in seconds.
    static constexpr float NormalFixedStep = 0.02f;
    /// Below this time scale the game counts as paused.
    static constexpr float PausedBelow = 0.01f;

    TimeManager() = delete;

    /// Time scale `value`, physics step `value` x NormalFixedStep; 0 halts both.
    static void SetTimeScale(float value);
    /// The game stands still (the settings panel is open): the board takes no input.
    static bool Paused();
};

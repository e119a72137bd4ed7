#pragma once

/// Every way on from a level plays the "Level" scene again: which level it builds follows from
/// the stored progress, so a win has already chosen the next one.
class LevelReload {
public:
    LevelReload() = delete;

    /// Back to normal speed (a paused or slowed game must not carry over), then loads the active
    /// scene again at the end of the frame.
    static void Reload();
    /// Loads the active scene again, leaving the speed as it is.
    static void ReloadKeepingSpeed();
};

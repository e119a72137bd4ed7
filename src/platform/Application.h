#pragma once

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

/// What the game knows about the program it runs in.
struct Application {
    /// Frames per second the window loop aims for; -1 means the platform default (60 here).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static RuntimePlatform platform();
    /// There is no editor: the game always runs as a built program.
    static constexpr bool isEditor() { return false; }
    /// Asks the window loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
};

}  // namespace engine

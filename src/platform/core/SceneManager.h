#pragma once
#include <string>

#include "platform/core/Scene.h"

namespace engine {

/// Scene loading through the running engine. A load takes effect at the end of the frame: every
/// object not marked to survive is destroyed, the scene's builder runs and the new scene wakes.
struct SceneManager {
    /// Asks for a load; false (and a log line) when no scene has that name or index.
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace engine

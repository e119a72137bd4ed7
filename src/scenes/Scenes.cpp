#include "scenes/Scenes.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
    // The boot scene settles consent and hands over to "Level"; the level scene holds the game.
    // Their contents are built here as the game's systems arrive.
    engine.RegisterScene("Boot", [](engine::Engine&) {});
    engine.RegisterScene("Level", [](engine::Engine&) {});
}

}  // namespace scenes

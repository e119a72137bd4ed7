#include "scenes/Scenes.h"

#include "platform/pipkit/ConsentPrompt.h"
#include "platform/render/Camera.h"

namespace scenes {

namespace {

void BuildBoot(engine::Engine& engine) {
    auto& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 16.0f;
    // The facade's own prompt; it hides itself at once when the player answered before.
    engine::ConsentPrompt::Build(engine);
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    // The boot scene settles consent and hands over to "Level"; the level scene holds the game.
    engine.RegisterScene("Boot", BuildBoot);
    engine.RegisterScene("Level", [](engine::Engine&) {});
}

}  // namespace scenes

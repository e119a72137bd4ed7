#include "scenes/Scenes.h"

#include "game/GameCanvas.h"
#include "game/GameInitializer.h"
#include "game/GameManager.h"
#include "platform/pipkit/ConsentPrompt.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "reporting/GameEventsManager.h"
#include "scenes/BackgroundTemplates.h"
#include "scenes/FeedbackTemplate.h"
#include "scenes/HudTemplates.h"
#include "scenes/ScreenLayout.h"
#include "scenes/ScreenTemplates.h"
#include "scenes/TutorialTemplates.h"

namespace scenes {

using namespace engine;

namespace {

Camera& MakeMainCamera(Engine& engine) {
    auto& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    // Fitted to the play column: PLAY_WIDTH units across it on every screen shape, so a 9:16 screen
    // shows 22.4 units from top to bottom, a taller phone more height, a landscape one the column in
    // the middle with the background on either side.
    camera.columnWidth = PLAY_WIDTH;
    return camera;
}

void BuildBoot(Engine& engine) {
    MakeMainCamera(engine);
    engine.CreateObject("GameInitializer").AddComponent<GameInitializer>();
    // The facade's own prompt; it hides itself at once when the player answered before.
    ConsentPrompt::Build(engine);
}

/// An empty, anchored place on the level's canvas that a HUD element fills.
SceneObject& AddHudPlace(Engine& engine, Transform& canvas, const char* name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size) {
    auto& place = engine.CreateObject(name, &canvas);
    auto& rect = place.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return place;
}

void BuildLevel(Engine& engine, const GameContent& content) {
    Camera& camera = MakeMainCamera(engine);
    camera.backgroundColor = Color::FromHex(0x101a38);
    // The level's background, under the camera so it travels with it through the phases.
    AddBackgroundSpawner(engine, camera.transform(), content.backgroundPrefabs);
    engine.CreateObject("GameEventsManager").AddComponent<GameEventsManager>();

    auto& shooterPoint = engine.CreateObject("ShooterPoint");
    // 2.8 units above the bottom of a 9:16 view: room under the magazine for the shot counter.
    shooterPoint.transform().SetPosition({0, -8.4f, 0});

    GameManager::Fields fields;
    fields.levels = content.levels;
    fields.prefabs = content.prefabs;
    fields.config = content.config;
    fields.bubbleSet = content.bubbleSet;
    fields.tutorialConfig = content.tutorialConfig;
    fields.shooterPoint = shooterPoint;
    engine.CreateObject("GameManager").AddComponent<GameManager>(std::move(fields));
    AddTutorials(engine, content.tutorialPrefabs);
    AddFeedbackManagers(engine, content);

    // The in-level canvas, with the places its HUD fills.
    auto& canvasObject = engine.CreateObject("GameCanvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();
    auto& gameCanvas = canvasObject.AddComponent<GameCanvas>();
    Transform& canvas = canvasObject.transform();
    BuildSettingsButton(engine, AddHudPlace(engine, canvas, "SettingsButton", {0.0f, 1.0f}, {40, -40}, {130, 130}),
                        gameCanvas);
    // The level label's room ends short of the gem label on its right (and so, centred, well
    // clear of the gear on its left): a long level number shrinks inside it.
    BuildLevelLabel(engine, AddHudPlace(engine, canvas, "LevelLabel", {0.5f, 1.0f}, {0, -50}, {380, 100}));
    BuildProgressBar(engine, AddHudPlace(engine, canvas, "ProgressBar", {0.5f, 1.0f}, {0, -170}, {700, 60}),
                     content.progressCirclePrefab);
    BuildGemLabel(engine, AddHudPlace(engine, canvas, "GemLabel", {1.0f, 1.0f}, {-40, -50}, {300, 90}));
    // The praise over the level label, in the HUD band, where it never covers a formation: centred
    // in the room between the gear (ending at 170) and the gem label (from 740), clear of both.
    BuildRewardTextSpot(engine, AddHudPlace(engine, canvas, "RewardTextPlayer", {0.5f, 1.0f}, {-85, -20}, {500, 140}));
    BuildPauseScreen(engine);
}

}  // namespace

void BuildLevelScene(Engine& engine, const GameContent& content) { BuildLevel(engine, content); }

void RegisterScenes(Engine& engine, const GameContent& content) {
    // The boot scene settles consent and hands over to "Level"; the level scene holds the game.
    engine.RegisterScene("Boot", BuildBoot);
    engine.RegisterScene("Level", [content](Engine& e) { BuildLevel(e, content); });
}

}  // namespace scenes

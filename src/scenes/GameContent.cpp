/*
 * Turns loaded asset data into the shared objects and engine templates the game runs on. Build
 * works in dependency order: a pop template per colour feeds the bubble set, and one source burst
 * feeds the phase templates, which levels then look up by name. The remaining templates are
 * gathered into a catalogue that becomes read-only once filled. The helpers above Build each
 * assemble one template in the engine and return its root, which Build keeps as a reference.
 */
#include "scenes/GameContent.h"

#include <map>
#include <string>

#include "bubbles/BubbleColorPicker.h"
#include "levels/LevelPhase.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BackgroundTemplates.h"
#include "scenes/BombTemplate.h"
#include "scenes/BubbleLook.h"
#include "scenes/CollisionMatrix.h"
#include "scenes/FormationTemplate.h"
#include "scenes/HudTemplates.h"
#include "scenes/ParticleTemplates.h"
#include "scenes/ScreenTemplates.h"
#include "scenes/ShooterTemplate.h"
#include "scenes/SplatterTemplate.h"
#include "scenes/TutorialTemplates.h"
#include "scenes/WallsTemplate.h"

namespace scenes {

using namespace engine;

namespace {

std::shared_ptr<const AnimatorController> FadeController() {
    // Made on the first call and shared by every later one, so it must stay unchanged; the pointer
    // to const enforces that.
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        auto fade = AnimationClip::Make("FadeIn", 0.8f);
        // Alpha runs from 1 to 0 over 0.8 s, so the cover starts opaque and reveals what lies
        // beneath it.
        fade->AddAlpha({{0.0f, 1.0f, Ease::InQuad}, {0.8f, 0.0f}});
        made->AddState("Clear");
        made->AddState("FadeIn", fade);
        return made;
    }();
    return controller;
}

// Each formation becomes a child of the phase root, placed in the root's frame, so a copy of the
// phase carries its whole layout. All of them share the one burst template.
SceneObject& BuildPhase(Engine& engine, const PhaseAsset& asset, const Ref<SceneObject>& sourceBurst) {
    SceneObject& root = engine.CreateTemplate("Phase " + asset.name);
    root.AddComponent<LevelPhase>();
    for (const auto& placement : asset.formations)
        BuildFormation(engine, placement.formation, root.transform(), placement.position, sourceBurst);
    return root;
}

SceneObject& BuildBubbleTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("Bubble");
    MakeBubble(engine, root);
    return root;
}

SceneObject& BuildFadeTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("FadeCanvas");
    auto& canvas = root.AddComponent<Canvas>();
    // A high order keeps the fade above canvases with lower ones.
    canvas.sortingOrder = 1000;
    root.AddComponent<RectTransform>();
    SceneObject& cover = engine.CreateObject("Cover", &root.transform());
    auto& coverRect = cover.AddComponent<RectTransform>();
    coverRect.Stretch();
    coverRect.coverScreen = true;  // the whole screen fades, the sides of a landscape one too
    auto& image = cover.AddComponent<Image>();
    // Starts fully transparent, so the cover hides nothing until an animation raises its alpha.
    image.color = Color::FromHex(0x0b1026, 0.0f);
    // The cover spans the whole screen and would otherwise catch touches meant for the UI beneath,
    // even while clear.
    image.raycastTarget = false;
    root.AddComponent<Animator>().controller = FadeController();
    return root;
}

}  // namespace

GameContent GameContent::Build(Engine& engine, const GameAssets& assets) {
    ConfigureCollisionMatrix();
    GameContent content;
    content.config = std::make_shared<const ConfigData>(assets.config);
    content.tutorialConfig = std::make_shared<const ConfigData>(assets.tutorialConfig);
    content.sounds = std::make_shared<const SoundsAsset>(assets.sounds);

    std::vector<std::shared_ptr<const BubbleData>> colours;
    // Colours keep the order of the asset's set, and each gets a pop template of its own.
    for (const auto& colour : assets.bubbleSet) {
        Material material;
        material.color = colour.color;
        material.gloss = colour.gloss;
        SceneObject& pop = BuildBubblePopTemplate(engine, colour);
        colours.push_back(
            std::make_shared<const BubbleData>(material, colour.splatterColor, Ref<SceneObject>(pop), colour.symbol));
    }
    content.bubbleSet = std::make_shared<const BubbleSetData>(std::move(colours));

    std::map<std::string, Ref<SceneObject>> phases;
    // Must exist before the phases, since every formation in them receives this reference.
    const Ref<SceneObject> sourceBurst = BuildSourceBurstTemplate(engine);
    for (const auto& [name, phase] : assets.phases) phases[name] = BuildPhase(engine, phase, sourceBurst);

    auto levels = std::make_shared<LevelsData>();
    // Captures `phases` by reference, so the map must be full before the first call. An unknown
    // phase name makes `at` throw instead of quietly adding an empty reference; levels naming the
    // same phase share one template.
    auto toLevel = [&](const LevelCatalogueAsset::Level& level) {
        std::vector<Ref<SceneObject>> prefabs;
        for (const auto& name : level.phases) prefabs.push_back(phases.at(name));
        return LevelInfo(level.bubblesCount, std::move(prefabs), level.starThresholds);
    };
    for (const auto& level : assets.levels.initialLevels) levels->initialLevels.push_back(toLevel(level));
    for (const auto& level : assets.levels.mainRotation) levels->mainRotation.push_back(toLevel(level));
    for (const auto& forced : assets.levels.forcedBubblesLevels) {
        std::vector<Color> order;
        // Each index must be a valid position in the picker's `Colors`. Order and repeats are
        // kept: indices 2, 0, 2 give the third colour, the first, then the third again.
        for (int index : forced.colorIndices)
            order.push_back(BubbleColorPicker::Colors[static_cast<size_t>(index)].second);
        levels->forcedBubblesLevels.emplace_back(forced.levelToForce, std::move(order));
    }
    // Comes after all three lists are filled, so that it works on the complete catalogue.
    levels->RefreshLabels();
    content.levels = levels;

    PrefabsData::Fields prefabs;
    prefabs.bubblePrefab = BuildBubbleTemplate(engine);
    prefabs.splatterPrefab = BuildSplatterTemplate(engine);
    prefabs.bubbleShooterPrefab = BuildShooterTemplate(engine);
    prefabs.bubbleBomb = BuildBombTemplate(engine);
    prefabs.gameWalls = BuildWallsTemplate(engine);
    prefabs.rewardTextPrefab = BuildRewardTextTemplate(engine);
    content.progressCirclePrefab = BuildProgressCircleTemplate(engine);
    prefabs.fadeCanvasPrefab = BuildFadeTemplate(engine);
    prefabs.winScreenPrefab = BuildWinScreenTemplate(engine);
    prefabs.failScreenPrefab = BuildFailScreenTemplate(engine);
    prefabs.buyExtraPrefab = BuildBuyExtraTemplate(engine);
    prefabs.settingsPanelPrefab = BuildSettingsPanelTemplate(engine);
    // The fields are moved into a const object here, so every template of the catalogue has to be
    // assigned before this line.
    content.prefabs = std::make_shared<const PrefabsData>(std::move(prefabs));
    content.tutorialPrefabs = BuildTutorialTemplates(engine);
    content.backgroundPrefabs = BuildBackgroundTemplates(engine);
    return content;
}

}  // namespace scenes

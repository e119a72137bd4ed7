#include "scenes/GameContent.h"

#include <map>
#include <string>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleColorPicker.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleFormationStar.h"
#include "bubbles/SourceBubble.h"
#include "levels/LevelPhase.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BubbleLook.h"
#include "scenes/WallsTemplate.h"
#include "shooter/BubbleShooter.h"
#include "shooter/BuildLimits.h"

namespace scenes {

using namespace engine;

namespace {

constexpr Color STAR_COLOR = Color::FromHex(0xffc928);

std::shared_ptr<const AnimatorController> StarController() {
    // Resting, the star breathes a little; bursting, it swells, spins and fades out.
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        auto idle = AnimationClip::Make("Idle", 2.4f, true);
        idle->AddScale({{0.0f, glm::vec3(1.0f), Ease::InOutSine},
                        {1.2f, glm::vec3(1.08f), Ease::InOutSine},
                        {2.4f, glm::vec3(1.0f)}});
        auto explode = AnimationClip::Make("Explode", 0.6f);
        explode->AddScale({{0.0f, glm::vec3(1.0f), Ease::OutQuad}, {0.6f, glm::vec3(2.6f)}});
        explode->AddRotation({{0.0f, glm::vec3(0.0f), Ease::OutQuad}, {0.6f, glm::vec3(0, 0, 160)}});
        explode->AddAlpha({{0.0f, 1.0f, Ease::InQuad}, {0.6f, 0.0f}});
        made->AddState("Idle", idle);
        made->AddState("Explode", explode);
        made->AddTransition("Explode", "Explode");
        return made;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> FadeController() {
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        auto fade = AnimationClip::Make("FadeIn", 0.8f);
        fade->AddAlpha({{0.0f, 1.0f, Ease::InQuad}, {0.8f, 0.0f}});
        made->AddState("Clear");
        made->AddState("FadeIn", fade);
        return made;
    }();
    return controller;
}

void BuildFormation(Engine& engine, const FormationAsset& asset, Transform& parent, glm::vec2 at) {
    SceneObject& root = engine.CreateObject("Formation " + asset.name, &parent);
    root.transform().SetLocalPosition({at, 0.0f});
    root.AddComponent<BuildLimits>();
    // Kinematic for now: the formation turns only as its tweens turn it. The file's settling rate is
    // carried for the hinged body that lets hits swing it.
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetBodyType(RigidbodyType2D::Kinematic);
    body.SetAngularDrag(asset.body.angularDamping);
    root.AddComponent<BubbleFormation>();

    for (const auto& placed : asset.bubbles) {
        SceneObject& bubble = engine.CreateObject("Bubble", &root.transform());
        MakeBubble(engine, bubble);
        bubble.transform().SetLocalPosition({placed.position, 0.0f});
        bubble.AddComponent<BubbleColorPicker>(
            BubbleColorPicker::Colors[static_cast<size_t>(placed.colorIndex)].second);
    }

    SceneObject& sourceObject = engine.CreateObject("Source", &root.transform());
    sourceObject.transform().SetLocalPosition({asset.source.position, 0.0f});
    sourceObject.SetLayer(engine::Layers::Sources);
    for (const auto& sourceBubble : asset.source.bubbles) {
        SceneObject& target = engine.CreateObject("SourceBubble", &sourceObject.transform());
        target.SetLayer(engine::Layers::Sources);
        target.transform().SetLocalPosition({sourceBubble.offset, 0.0f});
        target.AddComponent<CircleCollider2D>().SetRadius(sourceBubble.radius);
        target.AddComponent<SourceBubble>();
        AddSourceGlass(engine, target, sourceBubble.radius);
    }

    SceneObject& starObject = engine.CreateObject("Star", &sourceObject.transform());
    starObject.transform().SetLocalPosition({asset.source.star.offset, -0.1f});
    starObject.transform().SetLocalScale(glm::vec3(asset.source.star.size));
    auto& starLook = starObject.AddComponent<MeshRenderer>();
    starLook.mesh.kind = MeshKind::Star;
    starLook.material.color = STAR_COLOR;
    starLook.sortingOrder = SortingOrder::Star;
    auto& animator = starObject.AddComponent<Animator>();
    animator.controller = StarController();
    auto& star = starObject.AddComponent<BubbleFormationStar>(Ref<Animator>(animator));
    sourceObject.AddComponent<BubbleFormationSource>(Ref<BubbleFormationStar>(star), Ref<SceneObject>());
}

SceneObject& BuildPhase(Engine& engine, const PhaseAsset& asset) {
    SceneObject& root = engine.CreateTemplate("Phase " + asset.name);
    root.AddComponent<LevelPhase>();
    root.AddComponent<BuildLimits>();
    for (const auto& placement : asset.formations)
        BuildFormation(engine, placement.formation, root.transform(), placement.position);
    return root;
}

SceneObject& BuildBubbleTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("Bubble");
    MakeBubble(engine, root);
    return root;
}

SceneObject& BuildShooterTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("BubbleShooter");
    root.AddComponent<BubbleShooter>();
    SceneObject& base = engine.CreateObject("Base", &root.transform());
    base.transform().SetLocalScale(glm::vec3(2.2f));
    auto& look = base.AddComponent<SpriteRenderer>();
    look.sprite = Sprite::Circle();
    look.color = Color(1.0f, 1.0f, 1.0f, 0.12f);
    look.sortingOrder = SortingOrder::Shooter;
    return root;
}

SceneObject& BuildFadeTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("FadeCanvas");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 1000;
    root.AddComponent<RectTransform>();
    SceneObject& cover = engine.CreateObject("Cover", &root.transform());
    cover.AddComponent<RectTransform>().Stretch();
    auto& image = cover.AddComponent<Image>();
    image.color = Color::FromHex(0x0b1026, 0.0f);
    image.raycastTarget = false;
    root.AddComponent<Animator>().controller = FadeController();
    return root;
}

}  // namespace

GameContent GameContent::Build(Engine& engine, const GameAssets& assets) {
    GameContent content;
    content.config = std::make_shared<const ConfigData>(assets.config);
    content.tutorialConfig = std::make_shared<const ConfigData>(assets.tutorialConfig);

    std::vector<std::shared_ptr<const BubbleData>> colours;
    for (const auto& colour : assets.bubbleSet) {
        Material material;
        material.color = colour.color;
        material.gloss = colour.gloss;
        colours.push_back(std::make_shared<const BubbleData>(material, colour.splatterColor, Ref<SceneObject>()));
    }
    content.bubbleSet = std::make_shared<const BubbleSetData>(std::move(colours));

    std::map<std::string, Ref<SceneObject>> phases;
    for (const auto& [name, phase] : assets.phases) phases[name] = BuildPhase(engine, phase);

    auto levels = std::make_shared<LevelsData>();
    auto toLevel = [&](const LevelCatalogueAsset::Level& level) {
        std::vector<Ref<SceneObject>> prefabs;
        for (const auto& name : level.phases) prefabs.push_back(phases.at(name));
        return LevelInfo(level.bubblesCount, std::move(prefabs));
    };
    for (const auto& level : assets.levels.initialLevels) levels->initialLevels.push_back(toLevel(level));
    for (const auto& level : assets.levels.mainRotation) levels->mainRotation.push_back(toLevel(level));
    for (const auto& forced : assets.levels.forcedBubblesLevels) {
        std::vector<Color> order;
        for (int index : forced.colorIndices)
            order.push_back(BubbleColorPicker::Colors[static_cast<size_t>(index)].second);
        levels->forcedBubblesLevels.emplace_back(forced.levelToForce, std::move(order));
    }
    levels->RefreshLabels();
    content.levels = levels;

    PrefabsData::Fields prefabs;
    prefabs.bubblePrefab = BuildBubbleTemplate(engine);
    prefabs.bubbleShooterPrefab = BuildShooterTemplate(engine);
    prefabs.gameWalls = BuildWallsTemplate(engine);
    prefabs.fadeCanvasPrefab = BuildFadeTemplate(engine);
    content.prefabs = std::make_shared<const PrefabsData>(std::move(prefabs));
    return content;
}

}  // namespace scenes

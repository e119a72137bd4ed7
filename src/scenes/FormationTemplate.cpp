#include "scenes/FormationTemplate.h"

#include <algorithm>

#include "bubbles/Bubble.h"
#include "bubbles/BubbleColorPicker.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/BubbleFormationStar.h"
#include "bubbles/SourceBubble.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BubbleLook.h"

namespace scenes {

using namespace engine;

namespace {

constexpr Color STAR_COLOR = Color::FromHex(0xffc928);

// The star's look is a child of the star object, so its animations (which set scale and turn
// outright) leave the size the formation's file gives the star alone.
constexpr const char* STAR_SHINE = "Shine";

std::shared_ptr<const AnimatorController> StarController() {
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        // Resting, the star breathes a little.
        auto idle = AnimationClip::Make("Idle", 2.4f, true);
        idle->AddScale({{0.0f, glm::vec3(1.0f), Ease::InOutSine},
                        {1.2f, glm::vec3(1.08f), Ease::InOutSine},
                        {2.4f, glm::vec3(1.0f)}},
                       STAR_SHINE);
        // Set free by its burst source, it leaps up in size with a spin, settles a little larger
        // and keeps turning slowly where it was, then fades out just before it is removed (10 s).
        auto explode = AnimationClip::Make("Explode", 10.0f);
        explode->AddScale({{0.0f, glm::vec3(1.0f), Ease::OutBack},
                           {0.35f, glm::vec3(1.9f), Ease::InOutSine},
                           {0.9f, glm::vec3(1.35f), Ease::InOutSine},
                           {10.0f, glm::vec3(1.2f)}},
                          STAR_SHINE);
        explode->AddRotation(
            {{0.0f, glm::vec3(0.0f), Ease::OutCubic}, {0.9f, glm::vec3(0, 0, -300)}, {10.0f, glm::vec3(0, 0, -420)}},
            STAR_SHINE);
        explode->AddAlpha({{0.0f, 1.0f}, {8.6f, 1.0f, Ease::InQuad}, {9.9f, 0.0f}}, STAR_SHINE);
        made->AddState("Idle", idle);
        made->AddState("Explode", explode);
        made->AddTransition("Explode", "Explode");
        return made;
    }();
    return controller;
}

// How heavy a hanging formation is for each of its bubbles: a shot (mass 1, 23.1 units a second)
// at the far end of a row of twelve swings it about 8 degrees, and it comes to rest within a
// second or two under its damping.
constexpr float MASS_PER_BUBBLE = 2.1f;
constexpr float MIN_FORMATION_MASS = 14.0f;

void AddBody(SceneObject& root, const FormationAsset& asset) {
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetAngularDrag(asset.body.angularDamping);
    body.SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    if (asset.body.type == FormationAsset::BodyType::Fixed) {
        // Turned by its entry only: hits never move it.
        body.SetBodyType(RigidbodyType2D::Kinematic);
        return;
    }
    // Hangs on a hinge at its origin: hits swing it, and it settles back under its damping.
    body.SetBodyType(RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetMass(std::max(MIN_FORMATION_MASS, MASS_PER_BUBBLE * static_cast<float>(asset.bubbles.size())));
    root.AddComponent<HingeJoint2D>();
}

}  // namespace

SceneObject& BuildFormation(Engine& engine, const FormationAsset& asset, Transform& parent, glm::vec2 at,
                            const Ref<SceneObject>& sourceBurst) {
    SceneObject& root = engine.CreateObject("Formation " + asset.name, &parent);
    root.transform().SetLocalPosition({at, 0.0f});
    AddBody(root, asset);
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
    SceneObject& shine = engine.CreateObject(STAR_SHINE, &starObject.transform());
    auto& starLook = shine.AddComponent<MeshRenderer>();
    starLook.mesh.kind = MeshKind::Star;
    starLook.material.color = STAR_COLOR;
    starLook.sortingOrder = SortingOrder::Star;
    auto& animator = starObject.AddComponent<Animator>();
    animator.controller = StarController();
    auto& star = starObject.AddComponent<BubbleFormationStar>(Ref<Animator>(animator));
    sourceObject.AddComponent<BubbleFormationSource>(Ref<BubbleFormationStar>(star), sourceBurst);
    return root;
}

}  // namespace scenes

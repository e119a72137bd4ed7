#include "scenes/BombTemplate.h"

#include <memory>

#include "bubbles/BubbleBomb.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/BubbleLook.h"
#include "scenes/ParticleTemplates.h"
#include "scenes/SpritePiece.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float BOMB_RADIUS = 0.5f;

std::shared_ptr<const AnimatorController> FuseController() {
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        // The spark at the fuse's tip flickers and turns, for as long as the bomb lives.
        auto burn = AnimationClip::Make("Burn", 0.36f, true);
        burn->AddScale({{0.0f, glm::vec3(0.42f), Ease::InOutSine},
                        {0.09f, glm::vec3(0.58f), Ease::InOutSine},
                        {0.2f, glm::vec3(0.38f), Ease::InOutSine},
                        {0.28f, glm::vec3(0.52f), Ease::InOutSine},
                        {0.36f, glm::vec3(0.42f)}},
                       "Spark");
        burn->AddRotation({{0.0f, glm::vec3(0.0f, 0.0f, 0.0f)}, {0.36f, glm::vec3(0.0f, 0.0f, 90.0f)}}, "Spark");
        made->AddState("Burn", burn);
        return made;
    }();
    return controller;
}

}  // namespace

SceneObject& BuildBombTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("BubbleBomb");
    root.AddComponent<CircleCollider2D>().SetRadius(BOMB_RADIUS);
    BubbleBomb::Settings settings;
    settings.explosionParticlesPrefab = BuildBombBlastTemplate(engine);
    root.AddComponent<BubbleBomb>(settings);

    const int order = SortingOrder::Glass;
    // The fuse first, so the ball covers its root.
    AddSpritePiece(engine, root, "Fuse", Sprite::Square(), {0.3f, 0.56f, 0.0f}, {0.1f, 0.42f, 1.0f},
                   Color::FromHex(0xd8b27a), order - 1, -30.0f);
    // A dark ball would sink into the dark backgrounds: a bright rim round it stands out on every
    // one of them (4:1 or more against each), and reads as the bomb's metal catching the light.
    AddSpritePiece(engine, root, "Rim", Sprite::Circle(), {0.0f, 0.0f, 0.0f}, glm::vec3(BOMB_RADIUS * 2.0f),
                   Color::FromHex(0xffd25e), order);
    AddSpritePiece(engine, root, "Ball", Sprite::Circle(), {0.0f, 0.0f, -0.01f}, glm::vec3(BOMB_RADIUS * 1.44f),
                   Color::FromHex(0x2a2f3d), order);
    AddSpritePiece(engine, root, "Cap", Sprite::Square(), {0.2f, 0.4f, 0.0f}, {0.32f, 0.18f, 1.0f},
                   Color::FromHex(0x59627a), order + 1, -30.0f);
    // A red band, so a bomb never reads as a dark bubble.
    AddSpritePiece(engine, root, "Band", Sprite::Square(), {0.0f, -0.05f, 0.0f}, {0.8f, 0.16f, 1.0f},
                   Color::FromHex(0xff5a45), order + 1);
    AddSpritePiece(engine, root, "Shine", Sprite::Circle(), {-0.17f, 0.17f, 0.0f}, glm::vec3(0.3f),
                   Color(1.0f, 1.0f, 1.0f, 0.35f), order + 1);
    AddSpritePiece(engine, root, "Spark", Sprite::Star(), {0.42f, 0.76f, 0.0f}, glm::vec3(0.42f),
                   Color::FromHex(0xffe066), order + 3);
    AddSpritePiece(engine, root, "Glow", Sprite::Circle(), {0.42f, 0.76f, 0.0f}, glm::vec3(0.6f),
                   Color::FromHex(0xff8a1f, 0.4f), order + 2);
    root.AddComponent<Animator>().controller = FuseController();
    return root;
}

}  // namespace scenes

/*
 * Assembles the shooter as a template: one root object with the magazine, swap control, shot
 * counter and aim line as children, plus a few translucent circles for its look. Parts are wired
 * by handing references to component constructors, so the order of building matters: the magazine
 * exists before the shooter that takes it, and the shooter before the switcher that looks it up on
 * the root. The counter is a small world-space canvas whose text and animator go to the component
 * that drives them.
 */
#include "scenes/ShooterTemplate.h"

#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/AimLineTemplate.h"
#include "scenes/BubbleLook.h"
#include "scenes/SpritePiece.h"
#include "shooter/BubbleMagazine.h"
#include "shooter/BubbleMagazineCounter.h"
#include "shooter/BubbleShooter.h"
#include "shooter/BubbleShooterSwitcher.h"
#include "shooter/BubbleShooterTouchInput.h"

namespace scenes {

using namespace engine;

namespace {

// The counter's canvas: 100 canvas units to the world unit.
constexpr float COUNTER_SCALE = 0.01f;

std::shared_ptr<const AnimatorController> CounterController() {
    // The function-local static builds the controller on the first call, and later calls share
    // that same read-only object.
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        // Each shot the number jumps up a little and settles, so the eye catches the change.
        auto boop = AnimationClip::Make("Boop", 0.3f);
        // The keys are absolute scales of the counter object, not factors, so each must carry
        // COUNTER_SCALE: the peak is 0.01 * 1.35 = 0.0135. A plain 1.35 would blow the canvas up
        // more than a hundredfold.
        boop->AddScale({{0.0f, glm::vec3(COUNTER_SCALE), Ease::OutQuad},
                        {0.08f, glm::vec3(COUNTER_SCALE * 1.35f), Ease::InOutSine},
                        {0.3f, glm::vec3(COUNTER_SCALE)}});
        made->AddState("Idle");
        made->AddState("Boop", boop);
        made->AddTransition("Boop", "Boop");
        made->AddExit("Boop", "Idle");
        return made;
    }();
    return controller;
}

void AddCounter(Engine& engine, SceneObject& root) {
    SceneObject& counter = engine.CreateObject("Counter", &root.transform());
    counter.transform().SetLocalPosition({0.0f, -1.75f, 0.0f});
    counter.transform().SetLocalScale(glm::vec3(COUNTER_SCALE));
    auto& canvas = counter.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    // At 0.01 world units per canvas unit this is 3 by 1.1 world units.
    counter.AddComponent<RectTransform>().sizeDelta = {300.0f, 110.0f};

    SceneObject& label = engine.CreateObject("Count", &counter.transform());
    label.AddComponent<RectTransform>().Stretch();
    auto& text = label.AddComponent<Text>();
    text.fontSize = 86.0f;
    text.fontStyle = FontStyle::Bold;
    text.color = Color::FromHex(0xfdf6e3);
    text.shadowColor = Color::FromHex(0x050a1c, 0.6f);
    text.raycastTarget = false;

    // The animator sits on the counter itself because the clip names no child, and both references
    // must exist before the counter component is constructed.
    auto& animator = counter.AddComponent<Animator>();
    animator.controller = CounterController();
    counter.AddComponent<BubbleMagazineCounter>(Ref<Text>(text), Ref<Animator>(animator));
}

}  // namespace

SceneObject& BuildShooterTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("BubbleShooter");

    SceneObject& magazineObject = engine.CreateObject("Magazine", &root.transform());
    magazineObject.transform().SetLocalPosition({0.0f, MAGAZINE_HEIGHT, 0.0f});
    auto& magazine = magazineObject.AddComponent<BubbleMagazine>();
    // The switcher below dereferences the result of GetComponent<BubbleShooter>(), so this
    // component has to be added before it.
    root.AddComponent<BubbleShooter>(Ref<BubbleMagazine>(magazine));
    root.AddComponent<BubbleShooterTouchInput>();

    // A soft glow the loaded projectile sits in, and a fainter one for the next.
    AddSpritePiece(engine, root, "Base", Sprite::Circle(), {0.0f, MAGAZINE_HEIGHT, 0.0f}, glm::vec3(2.2f),
                   Color(1.0f, 1.0f, 1.0f, 0.12f), SortingOrder::ShooterBase);
    AddSpritePiece(engine, root, "Rim", Sprite::Circle(), {0.0f, MAGAZINE_HEIGHT, 0.0f}, glm::vec3(1.45f),
                   Color::FromHex(0x9fd8ff, 0.16f), SortingOrder::ShooterBase);

    // The swap control under the second slot: a trigger, so it never deflects a shot, whose top
    // edge is exactly at the aiming threshold, so a tap on it never aims.
    SceneObject& switcher = engine.CreateObject("Switcher", &root.transform());
    // The -3 is the magazine's slot spacing, which BubbleMagazine repeats in its own code;
    // changing one without the other moves the control away from the second projectile.
    switcher.transform().SetLocalPosition({-3.0f, MAGAZINE_HEIGHT, 0.0f});
    auto& pad = switcher.AddComponent<CircleCollider2D>();
    // With the threshold at 1 unit and the magazine at 0.5, the radius comes out as 0.5.
    pad.SetRadius(BubbleShooter::AimThreshold - MAGAZINE_HEIGHT);
    pad.SetIsTrigger(true);
    switcher.AddComponent<BubbleShooterSwitcher>(Ref<BubbleShooter>(*root.GetComponent<BubbleShooter>()));
    AddSpritePiece(engine, switcher, "Slot", Sprite::Circle(), {0.0f, 0.0f, 0.0f}, glm::vec3(1.5f),
                   Color::FromHex(0x9fd8ff, 0.10f), SortingOrder::ShooterBase);

    AddCounter(engine, root);
    AddAimLine(engine, root);
    return root;
}

}  // namespace scenes

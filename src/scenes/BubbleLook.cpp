#include "scenes/BubbleLook.h"

#include <memory>

#include "bubbles/Bubble.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/BubbleEffects.h"
#include "presentation/BubbleLiquid.h"
#include "presentation/BubbleSymbolView.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float BUBBLE_RADIUS = 0.5f;
// The liquid fills the glass up to its thin rim, so the whole bubble reads as its colour.
constexpr float LIQUID_SCALE = 0.94f;
// The liquid's level at its usual fillAmount of 0.8: nearly full, so the bubble reads as coloured
// all over at a glance, with a sliver of glass left at the top where the surface can be seen
// tilting and swaying under the highlight.
constexpr float LIQUID_FILL_AMOUNT = 0.8f;
constexpr float LIQUID_FILL = 0.8f;
// The level is measured down from the centre of the liquid's bounds; lifting that centre by the
// difference (in the liquid's own units) makes LIQUID_FILL_AMOUNT draw as LIQUID_FILL.
constexpr float LIQUID_LEVEL_CENTRE = (LIQUID_FILL_AMOUNT - LIQUID_FILL) / LIQUID_SCALE;
// A symbol spans half the bubble: big enough to make out on a phone, small enough to leave the
// colour all round it.
constexpr float SYMBOL_SIZE = 0.5f;
// A source is the target: warm, clear glass that stands apart from every bubble colour.
constexpr Color SOURCE_GLASS = Color::FromHex(0xfff1c9);

std::shared_ptr<const AnimatorController> BubbleController() {
    // Both clips work on the container: the bubble's own object keeps its slot and its scale.
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        // Snapping in, the glass squashes flat against the slot, springs up past round and settles.
        auto attach = AnimationClip::Make("Attach", 0.32f);
        attach->AddScale({{0.0f, glm::vec3(1.0f), Ease::OutQuad},
                          {0.07f, glm::vec3(1.16f, 0.84f, 1.0f), Ease::InOutSine},
                          {0.17f, glm::vec3(0.93f, 1.07f, 1.0f), Ease::InOutSine},
                          {0.25f, glm::vec3(1.02f, 0.98f, 1.0f), Ease::InOutSine},
                          {0.32f, glm::vec3(1.0f)}},
                         "Container");
        // Coming loose, it gives a small start, then shrinks as it falls and fades before it goes
        // (the object is removed 3 s after it came loose).
        auto disconnect = AnimationClip::Make("Disconnect", 2.9f);
        disconnect->AddScale(
            {{0.0f, glm::vec3(1.0f), Ease::OutQuad}, {0.1f, glm::vec3(1.1f), Ease::InOutSine}, {2.9f, glm::vec3(0.8f)}},
            "Container");
        disconnect->AddAlpha({{0.0f, 1.0f}, {2.0f, 1.0f, Ease::InQuad}, {2.9f, 0.0f}}, "Container");
        made->AddState("Idle");
        made->AddState("Attach", attach);
        made->AddState("Disconnect", disconnect);
        made->AddTransition("Attach", "Attach");
        made->AddTransition("Disconnect", "Disconnect");
        made->AddExit("Attach", "Idle");
        return made;
    }();
    return controller;
}

}  // namespace

void MakeBubble(Engine& engine, SceneObject& bubble) {
    auto& owner = bubble.AddComponent<Bubble>();
    auto& effects = bubble.AddComponent<BubbleEffects>();
    auto& animator = bubble.AddComponent<Animator>();
    animator.controller = BubbleController();
    bubble.AddComponent<CircleCollider2D>().SetRadius(BUBBLE_RADIUS);

    SceneObject& container = engine.CreateObject("Container", &bubble.transform());
    auto& glass = container.AddComponent<MeshRenderer>();
    glass.mesh.kind = MeshKind::Bubble;
    glass.sortingOrder = SortingOrder::Glass;
    effects.animator = animator;
    effects.container = container;

    SceneObject& liquid = engine.CreateObject("Liquid", &container.transform());
    liquid.transform().SetLocalScale(glm::vec3(LIQUID_SCALE));
    auto& body = liquid.AddComponent<MeshRenderer>();
    body.mesh.kind = MeshKind::Liquid;
    // What a new bubble draws before its liquid's first update: filled to the brim, where its
    // effects start the liquid settling.
    body.material.SetVector(MeshRenderer::s_FillAmount, {0.0f, -(1.0f - LIQUID_FILL_AMOUNT + LIQUID_FILL), 0.0f, 0.0f});
    body.sortingOrder = SortingOrder::Liquid;
    auto& look = liquid.AddComponent<BubbleLiquid>();
    look.fillAmount = LIQUID_FILL_AMOUNT;
    look.meshRenderer = body;
    look.parentBubble = owner;
    look.mesh = body.mesh.bounds();
    look.mesh.center.y = LIQUID_LEVEL_CENTRE;

    // The symbol stays drawn off until the bubble has a colour and the player wants symbols.
    SceneObject& symbol = engine.CreateObject("Symbol", &container.transform());
    symbol.transform().SetLocalScale(glm::vec3(SYMBOL_SIZE));
    auto& ink = symbol.AddComponent<SpriteRenderer>();
    ink.color = BubbleSymbolView::INK;
    // Like the glass's highlights, the symbol stays the right way up while a formation swings.
    ink.upright = true;
    ink.sortingOrder = SortingOrder::Symbol;
    ink.SetEnabled(false);
    symbol.AddComponent<BubbleSymbolView>().renderer = ink;
}

void AddSourceGlass(Engine& engine, SceneObject& sourceBubble, float radius) {
    SceneObject& glassObject = engine.CreateObject("Glass", &sourceBubble.transform());
    glassObject.transform().SetLocalScale(glm::vec3(radius * 2.0f));
    auto& glass = glassObject.AddComponent<MeshRenderer>();
    glass.mesh.kind = MeshKind::Bubble;
    glass.material.color = SOURCE_GLASS;
    glass.sortingOrder = SortingOrder::SourceGlass;
}

}  // namespace scenes

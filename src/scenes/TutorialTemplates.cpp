/*
 * Builds the tutorial hints and the advert hand out of glove sprites, line strokes, a world-space
 * label and keyframed animations. Each animation controller is made once and shared, and its clips
 * address children by name, so the names passed when the children are created must match those in
 * the clips. Glove positions come from one helper that puts the fingertip on the owner's origin,
 * which lets the code place a hint by the point it touches. The tutorial objects are templates,
 * while the initializer and the advert hand are created as ordinary objects.
 */
#include "scenes/TutorialTemplates.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BubbleLook.h"
#include "scenes/SpritePiece.h"
#include "tutorials/Tutorial_Shooting.h"
#include "tutorials/Tutorial_Switcher.h"
#include "tutorials/TutorialsInitializer.h"
#include "tutorials/UIAdHand.h"

namespace scenes {

using namespace engine;

namespace {

// Hints draw over the bubbles and the shooter.
constexpr int HINT_ORDER = SortingOrder::Shooter + 10;
// Thirty above HINT_ORDER, so the advert hand also covers any hint on screen.
constexpr int AD_HAND_ORDER = SortingOrder::Shooter + 40;

// The clips key the glove's position, and for HAND_SCALE its scale too, from these constants, so
// the pose set at creation and the animated one stay in step.
constexpr float HAND_SCALE = 2.4f;
constexpr float SWAP_HAND_SCALE = 1.8f;
// The glove sprite's fingertip, in its own unit box.
constexpr glm::vec2 FINGERTIP{-0.08f, 0.47f};
// Where the tutorial hand starts: just above the shooter, so its first glide reads as a shot's path.
constexpr glm::vec3 HAND_START{0.0f, -9.0f, -1.0f};

constexpr Color HINT_YELLOW = Color::FromHex(0xffd166);

/// The glove's local position that puts its fingertip `lift` below the owner's origin.
glm::vec3 GlovePlace(float scale, float lift) { return {-FINGERTIP.x * scale, -FINGERTIP.y * scale - lift, 0.0f}; }

std::shared_ptr<const AnimatorController> TapController() {
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        // Rest a little low, press up onto the target, then a ripple spreads where it touched.
        const glm::vec3 rest = GlovePlace(HAND_SCALE, 0.2f), pressed = GlovePlace(HAND_SCALE, 0.0f);
        // The clip loops, so the glove's position and scale end on the values they started with
        // and the repeat shows no jump.
        auto tap = AnimationClip::Make("Tap", 1.2f, true);
        // At scale 2.4 the pressed place is (0.192, -1.128), which brings the fingertip to the
        // origin; the rest place is 0.2 lower, at y = -1.328.
        tap->AddPosition({{0.0f, rest, Ease::InOutSine},
                          {0.45f, pressed, Ease::Linear},
                          {0.6f, pressed, Ease::InOutSine},
                          {1.2f, rest}},
                         "Glove");
        // These keys replace the scale given to the glove when it was created, so they repeat
        // HAND_SCALE; the press squeezes it to 2.4 * 0.92 = 2.208.
        tap->AddScale({{0.0f, glm::vec3(HAND_SCALE), Ease::Linear},
                       {0.4f, glm::vec3(HAND_SCALE), Ease::OutQuad},
                       {0.5f, glm::vec3(HAND_SCALE * 0.92f), Ease::OutQuad},
                       {0.7f, glm::vec3(HAND_SCALE)}},
                      "Glove");
        // The ripple waits at 0.3 until the finger lands at 0.45 s and then grows. Its scale does
        // not return to the start value, which goes unseen because its alpha is 0 at both ends of
        // the loop.
        tap->AddScale(
            {{0.0f, glm::vec3(0.3f), Ease::Linear}, {0.45f, glm::vec3(0.3f), Ease::OutQuad}, {1.1f, glm::vec3(1.5f)}},
            "Ripple");
        // Alpha jumps from 0 to 0.7 within 0.02 s around the touch, then fades out just as the
        // ripple reaches full size at 1.1 s.
        tap->AddAlpha({{0.0f, 0.0f}, {0.44f, 0.0f}, {0.46f, 0.7f, Ease::OutQuad}, {1.1f, 0.0f}}, "Ripple");
        made->AddState("Tap", tap);
        return made;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> SwapHintController() {
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        auto tap = AnimationClip::Make("Tap", 1.0f, true);
        // The fingertip moves between 0.55 and 0.25 below the slot's centre, so the hand points at
        // the waiting bubble without covering its middle. At scale 1.8 that is y = -1.396 up to
        // -1.096.
        tap->AddPosition({{0.0f, GlovePlace(SWAP_HAND_SCALE, 0.55f), Ease::InOutSine},
                          {0.4f, GlovePlace(SWAP_HAND_SCALE, 0.25f), Ease::InOutSine},
                          {1.0f, GlovePlace(SWAP_HAND_SCALE, 0.55f)}},
                         "Hand");
        // The arrows breathe, so the eye is drawn along them.
        tap->AddScale({{0.0f, glm::vec3(1.0f), Ease::InOutSine},
                       {0.5f, glm::vec3(1.06f), Ease::InOutSine},
                       {1.0f, glm::vec3(1.0f)}},
                      "Arrows");
        made->AddState("Tap", tap);
        return made;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> ClickController() {
    static const auto controller = [] {
        auto made = std::make_shared<AnimatorController>();
        auto click = AnimationClip::Make("Click", 0.25f);
        // The 2.0 here is the scale AddAdHand gives its glove; change both together, or the hand
        // changes size on its first click.
        click->AddScale({{0.0f, glm::vec3(2.0f), Ease::OutQuad},
                         {0.08f, glm::vec3(1.7f), Ease::InOutSine},
                         {0.25f, glm::vec3(2.0f)}},
                        "Glove");
        made->AddState("Idle");
        made->AddState("Click", click);
        made->AddExit("Click", "Idle");
        return made;
    }();
    return controller;
}

/// A glove of `scale` under `parent`, its fingertip on the parent's origin.
SpriteRenderer& AddGlove(Engine& engine, SceneObject& parent, const char* name, float scale, int order) {
    return AddSpritePiece(engine, parent, name, Sprite::Hand(), GlovePlace(scale, 0.0f), glm::vec3(scale),
                          Color::White(), order);
}

/// A stroke through `points` (the owner's local space), outlined in dark ink.
void AddStroke(Engine& engine, SceneObject& parent, const char* name, const std::vector<glm::vec3>& points,
               float width) {
    // Two lines share the same points: the ink one is 0.1 wider and one sorting order lower, so
    // 0.05 of it shows on each side of the yellow one.
    for (const bool ink : {true, false}) {
        SceneObject& object = engine.CreateObject(name, &parent.transform());
        auto& line = object.AddComponent<LineRenderer>();
        // Local points let the stroke follow its parent, including the scale animation on the
        // arrows.
        line.useWorldSpace = false;
        line.SetPositions(points);
        line.SetWidth(ink ? width + 0.1f : width);
        line.startColor = line.endColor = ink ? Color::FromHex(0x2b2d42) : HINT_YELLOW;
        line.sortingOrder = ink ? HINT_ORDER - 1 : HINT_ORDER;
    }
}

/// A curved double arrow from the swap slot (the origin) over to the loaded bubble (3 units to
/// its right).
void AddSwapArrows(Engine& engine, SceneObject& container) {
    SceneObject& arrows = engine.CreateObject("Arrows", &container.transform());
    // Half of the 3 units between the slots, so the arc is symmetric about this object and the
    // breathing scale grows it evenly to both sides.
    arrows.transform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    const glm::vec2 centre{0.0f, -0.55f};
    const float radius = 1.95f;
    // Angles run clockwise from the left end to the right. At 148 degrees the point is (-1.65,
    // 0.48) and at 32 degrees (1.65, 0.48); shifted by 1.5 they lie at about x = -0.15 and 3.15,
    // just above the two bubbles. The top of the arc is at 1.95 - 0.55 = 1.4.
    constexpr float from = 148.0f, to = 32.0f;
    std::vector<glm::vec3> arc;
    // The inclusive bound gives 25 points for 24 segments of about 4.8 degrees, so both ends are
    // hit exactly.
    for (int i = 0; i <= 24; ++i) {
        const float a = glm::radians(from + (to - from) * float(i) / 24.0f);
        arc.emplace_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)), 0.0f);
    }
    AddStroke(engine, arrows, "Arc", arc, 0.16f);
    // Heads at both ends, pointing down along the arc into each bubble.
    for (const float degrees : {from, to}) {
        const float a = glm::radians(degrees);
        const glm::vec2 tip = centre + radius * glm::vec2(std::cos(a), std::sin(a));
        // (sin a, -cos a) is the clockwise direction. At 32 degrees it gives (0.53, -0.85), right
        // and down, which already leaves the arc; at 148 degrees it would point back into the arc,
        // so it is negated to (-0.53, -0.85), left and down.
        const glm::vec2 tangent =
            degrees > 90.0f ? glm::vec2(std::sin(a), -std::cos(a)) * -1.0f : glm::vec2(std::sin(a), -std::cos(a));
        // Each arm starts at the tip, goes 0.5 units back against the tangent and is turned by
        // `turn` radians; 0.6 is about 34 degrees, one arm on either side.
        auto arm = [&](float turn) {
            const float c = std::cos(turn), s = std::sin(turn);
            const glm::vec2 back = -tangent;
            return glm::vec3(tip + 0.5f * glm::vec2(c * back.x - s * back.y, s * back.x + c * back.y), 0.0f);
        };
        AddStroke(engine, arrows, "Head", {arm(0.6f), glm::vec3(tip, 0.0f), arm(-0.6f)}, 0.16f);
    }
}

void AddSwapLabel(Engine& engine, SceneObject& container) {
    // 100 canvas units to the world unit, like the shooter's counter.
    SceneObject& label = engine.CreateObject("Label", &container.transform());
    // The label is 5.2 by 1.1 world units at this scale; centred at 2.15, its lower edge is at
    // 1.6, above the arc's top at 1.4.
    label.transform().SetLocalPosition({-0.4f, 2.15f, 0.0f});
    label.transform().SetLocalScale(glm::vec3(0.01f));
    auto& canvas = label.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    label.AddComponent<RectTransform>().sizeDelta = {520.0f, 110.0f};
    SceneObject& textObject = engine.CreateObject("Text", &label.transform());
    textObject.AddComponent<RectTransform>().Stretch();
    auto& text = textObject.AddComponent<Text>();
    text.text = "Tap to swap";
    text.fontSize = 78.0f;
    text.fontStyle = FontStyle::Bold;
    text.color = HINT_YELLOW;
    text.shadowColor = Color::FromHex(0x050a1c, 0.7f);
    text.raycastTarget = false;
}

SceneObject& BuildSwapHintTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("Tutorial_Switcher");
    root.AddComponent<Tutorial_Switcher>(SWAP_HINT_OFFSET);
    // The first child is what the hint shows; it is hidden until level 2 starts.
    SceneObject& container = engine.CreateObject("Container", &root.transform());
    AddSwapArrows(engine, container);
    AddGlove(engine, container, "Hand", SWAP_HAND_SCALE, HINT_ORDER + 1);
    AddSwapLabel(engine, container);
    // The animator belongs on the container, since the clip looks up "Hand" and "Arrows", which
    // are the container's children.
    container.AddComponent<Animator>().controller = SwapHintController();
    return root;
}

}  // namespace

SceneObject& BuildTutorialHandTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("TutorialHand");
    root.transform().SetPosition(HAND_START);
    // Starts with the clip's first values, scale 0.3 and alpha 0, so no full-size circle shows
    // before the animation takes over.
    AddSpritePiece(engine, root, "Ripple", Sprite::Circle(), {0.0f, 0.0f, 0.0f}, glm::vec3(0.3f),
                   Color::White().WithAlpha(0.0f), HINT_ORDER - 1);
    AddGlove(engine, root, "Glove", HAND_SCALE, HINT_ORDER);
    root.AddComponent<Animator>().controller = TapController();
    return root;
}

std::vector<Ref<SceneObject>> BuildTutorialTemplates(Engine& engine) {
    SceneObject& shooting = engine.CreateTemplate("Tutorial_Shooting");
    // The hand is a template of its own, handed over by reference and not made a child of the
    // shooting hint.
    shooting.AddComponent<Tutorial_Shooting>(Ref<SceneObject>(BuildTutorialHandTemplate(engine)));
    return {Ref<SceneObject>(shooting), Ref<SceneObject>(BuildSwapHintTemplate(engine))};
}

SceneObject& AddTutorials(Engine& engine, const std::vector<Ref<SceneObject>>& tutorialPrefabs) {
    SceneObject& object = engine.CreateObject("TutorialsInitializer");
    object.AddComponent<TutorialsInitializer>(tutorialPrefabs);
    return object;
}

SceneObject& AddAdHand(Engine& engine) {
    SceneObject& root = engine.CreateObject("AdHand");
    AddGlove(engine, root, "Glove", 2.0f, AD_HAND_ORDER);
    root.AddComponent<Animator>().controller = ClickController();
    root.AddComponent<UIAdHand>();
    return root;
}

}  // namespace scenes

/*
 * Composes a fixed showcase scene from engine objects: a camera, a backdrop with paint, a
 * formation under a star, an aim line, two waiting bubbles, a HUD and a pointing hand.
 * BuildDemoScene places it all by hand-set numbers and calls MakeBubble for the bubbles, each a
 * glass shell with its liquid as a child. World sorting orders climb from -100 at the background
 * to 50 at the hand, so a new object needs an order that fits between its neighbours.
 */
#include "support/DemoScene.h"

#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace testing_support {

using namespace engine;

SceneObject& MakeBubble(Engine& engine, const Color& color, glm::vec3 position, float diameter, float fill,
                        float wobbleX, int order) {
    SceneObject& bubble = engine.CreateObject("Bubble");
    bubble.transform().SetPosition(position);
    bubble.transform().SetLocalScale(glm::vec3(diameter));
    auto& glass = bubble.AddComponent<MeshRenderer>();
    glass.mesh.kind = MeshKind::Bubble;
    glass.material.color = color;
    // A bubble takes two sorting orders, the liquid at `order` and the glass one above it, so
    // bubbles meant to stack need orders at least 2 apart.
    glass.sortingOrder = order + 1;

    SceneObject& liquid = engine.CreateObject("Liquid", &bubble.transform());
    // Relative to the shell: in a bubble of diameter 1.9 the liquid is scaled to 1.71, which
    // leaves a rim of glass around it.
    liquid.transform().SetLocalScale(glm::vec3(0.9f));
    auto& body = liquid.AddComponent<MeshRenderer>();
    body.mesh.kind = MeshKind::Liquid;
    body.material.color = color;
    // The fill is passed negated, in y alone: 0.62 becomes (0, -0.62, 0, 0).
    body.material.SetVector(MeshRenderer::s_FillAmount, {0.0f, -fill, 0.0f, 0.0f});
    body.material.SetFloat(MeshRenderer::s_WobbleX, wobbleX);
    body.sortingOrder = order;
    return bubble;
}

void BuildDemoScene(Engine& engine) {
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 8.0f;

    // Background: a deep dusk gradient with soft lights.
    SceneObject& background = engine.CreateObject("Background");
    background.transform().SetPosition({0, 0, 5});
    auto& back = background.AddComponent<SpriteRenderer>();
    // The camera sees 2 * 8 = 16 units in height, and 9 across at 9:16, so 9.2 by 16.2 overlaps
    // such a view by 0.1 on each side.
    back.sprite = Sprite::Gradient({9.2f, 16.2f}, Color::FromHex(0x2a1f6e), Color::FromHex(0x0f6b8f), 7, 18);
    back.sortingOrder = -100;

    // Paint left by popped bubbles.
    const struct {
        glm::vec2 at;
        int colour;
        float size, angle;
    } splats[] = {{{-2.9f, -1.6f}, 6, 2.2f, 20}, {{3.0f, 2.6f}, 3, 1.9f, 140}, {{2.5f, -2.3f}, 1, 1.6f, 250}};
    for (const auto& s : splats) {
        SceneObject& splat = engine.CreateObject("Splatter");
        splat.transform().SetPosition({s.at, 2});
        splat.transform().SetLocalScale(glm::vec3(s.size));
        splat.transform().SetLocalEulerAngles({0, 0, s.angle});
        auto& r = splat.AddComponent<SpriteRenderer>();
        // Colours 6, 3 and 1 give 105, 54 and 20, so each splat passes its own number, the same on
        // every run.
        r.sprite = Sprite::Splatter(static_cast<uint32_t>(s.colour * 17 + 3));
        r.color = SHIPPED_COLORS[s.colour].WithAlpha(0.55f);
        r.sortingOrder = -50;
    }

    // A formation: six bubbles around a seventh, hanging on a starred source above.
    const float d = 1.9f;
    const glm::vec2 centre(0.0f, 1.4f);
    // Unit steps 60 degrees apart, so the six stand as far from their ring neighbours as from the
    // middle.
    const glm::vec2 ring[6] = {{1, 0}, {0.5f, 0.866f}, {-0.5f, 0.866f}, {-1, 0}, {-0.5f, -0.866f}, {0.5f, -0.866f}};
    const float fills[7] = {0.55f, 0.62f, 0.4f, 0.5f, 0.7f, 0.33f, 0.58f};
    const float wobbles[7] = {0.0f, -4.0f, 5.0f, -2.0f, 3.0f, -7.0f, 6.0f};
    // The middle bubble goes in first, so entry 0 of the fills, wobbles and colours is its own and
    // entries 1 to 6 follow the ring. A further bubble needs an entry in all three.
    std::vector<glm::vec3> placed{{centre, 0}};
    // Centres are 1.9 * 1.02 = 1.938 apart, which leaves a gap of 0.038 between bubbles.
    for (int i = 0; i < 6; ++i) placed.push_back({centre + ring[i] * (d * 1.02f), 0});
    for (size_t i = 0; i < placed.size(); ++i)
        MakeBubble(engine, SHIPPED_COLORS[i], placed[i], d, fills[i], wobbles[i]);

    SceneObject& starObject = engine.CreateObject("Star");
    starObject.transform().SetPosition({0, 5.25f, -1});
    starObject.transform().SetLocalScale(glm::vec3(1.5f));
    auto& star = starObject.AddComponent<MeshRenderer>();
    star.mesh.kind = MeshKind::Star;
    star.material.color = Color::FromHex(0xffc928);
    star.sortingOrder = 10;

    // The aim line from the shooter, rebounding off the right wall into the formation.
    SceneObject& lineObject = engine.CreateObject("AimLine");
    auto& line = lineObject.AddComponent<LineRenderer>();
    const glm::vec3 shooter(0.0f, -5.6f, 0.0f);
    // Nothing is traced here; the points are set by hand. The turn at x 4.1 is just inside the 4.5
    // half width of a 9:16 view, and the end is about 1.08 from the lower right bubble's centre at
    // (0.97, -0.28), just outside its 0.95 radius. Moving the formation means moving these too.
    line.SetPositions({shooter, {4.1f, -2.6f, 0}, {2.05f, -0.35f, 0}});
    line.startWidth = 0.34f;
    line.endWidth = 0.1f;
    line.startColor = SHIPPED_COLORS[1];
    line.endColor = Color::Lerp(SHIPPED_COLORS[1], Color::White(), 0.5f).WithAlpha(0.75f);
    // Under the loaded bubble's orders 20 and 21, so that bubble covers the line's start.
    line.sortingOrder = 5;

    // The loaded projectile and the next one in the magazine.
    MakeBubble(engine, SHIPPED_COLORS[1], shooter, 1.5f, 0.7f, 0.0f, 20);
    // Shares its orders with the loaded bubble, which works because they don't touch: the centres
    // are 1.92 apart and the radii add up to 1.275.
    MakeBubble(engine, SHIPPED_COLORS[4], shooter + glm::vec3(-1.7f, -0.9f, 0), 1.05f, 0.6f, 0.0f, 20);

    // HUD on an overlay canvas.
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();

    SceneObject& title = engine.CreateObject("LevelLabel", &canvasObject.transform());
    auto& titleRect = title.AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the full size. The pivot is on the top edge as
    // well, so the title spans 70 to 180 below the canvas top.
    titleRect.anchorMin = titleRect.anchorMax = {0.5f, 1.0f};
    titleRect.pivot = {0.5f, 1.0f};
    titleRect.anchoredPosition = {0, -70};
    titleRect.sizeDelta = {900, 110};
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Level 12";
    titleText.fontSize = 84;
    titleText.fontStyle = FontStyle::Bold;
    titleText.shadowColor = Color(0, 0, 0, 0.35f);
    titleText.shadowOffset = {0, -6};

    Slider& progress = Slider::Create(canvasObject.transform(), {760, 44}, Color(0.05f, 0.05f, 0.15f, 0.55f),
                                      Color::FromHex(0x4cd964), Color::Clear());
    auto* progressRect = progress.GetComponent<RectTransform>();
    progressRect->anchorMin = progressRect->anchorMax = {0.5f, 1.0f};
    progressRect->anchoredPosition = {0, -230};
    progress.SetValue(0.62f);
    progress.interactable = false;

    SceneObject& gems = engine.CreateObject("GemLabel", &canvasObject.transform());
    auto& gemsRect = gems.AddComponent<RectTransform>();
    gemsRect.anchorMin = gemsRect.anchorMax = {1.0f, 1.0f};
    gemsRect.pivot = {1.0f, 1.0f};
    gemsRect.anchoredPosition = {-50, -290};
    gemsRect.sizeDelta = {300, 70};
    SceneObject& gem = engine.CreateObject("GemIcon", &canvasObject.transform());
    auto& gemRect = gem.AddComponent<RectTransform>();
    gemRect.anchorMin = gemRect.anchorMax = {1.0f, 1.0f};
    gemRect.pivot = {1.0f, 1.0f};
    // The icon lies inside the label's box: it covers 310 to 240 in from the right edge, the label
    // 350 to 50. The label's text is aligned right to stay clear of it, so a much longer number
    // would run into the icon.
    gemRect.anchoredPosition = {-240, -290};
    gemRect.sizeDelta = {70, 70};
    auto& gemImage = gem.AddComponent<Image>();
    gemImage.sprite = Sprite::Badge();
    gemImage.color = Color::FromHex(0x5fd8ff);
    auto& gemsText = gems.AddComponent<Text>();
    gemsText.text = "250";
    gemsText.fontSize = 52;
    gemsText.fontStyle = FontStyle::Bold;
    gemsText.alignment = TextAnchor::MiddleRight;
    gemsText.color = Color::FromHex(0x7fe7ff);

    SceneObject& shots = engine.CreateObject("ShotCounter", &canvasObject.transform());
    auto& shotsRect = shots.AddComponent<RectTransform>();
    shotsRect.anchorMin = shotsRect.anchorMax = {0.5f, 0.0f};
    shotsRect.anchoredPosition = {0, 130};
    shotsRect.sizeDelta = {220, 90};
    auto& shotsBack = shots.AddComponent<Image>();
    shotsBack.color = Color(0.03f, 0.04f, 0.12f, 0.55f);
    // Half the height of 90, which rounds the ends into full semicircles; change the two together.
    shotsBack.cornerRadius = 45;
    SceneObject& shotsLabel = engine.CreateObject("Count", &shots.transform());
    shotsLabel.AddComponent<RectTransform>().Stretch();
    auto& shotsText = shotsLabel.AddComponent<Text>();
    shotsText.text = "17";
    shotsText.fontSize = 58;
    shotsText.fontStyle = FontStyle::Bold;

    // The tutorial hand pointing at the shooter.
    SceneObject& hand = engine.CreateObject("Hand");
    hand.transform().SetPosition({1.9f, -6.9f, -2});
    hand.transform().SetLocalScale(glm::vec3(1.7f));
    hand.transform().SetLocalEulerAngles({0, 0, 18});
    auto& handRenderer = hand.AddComponent<SpriteRenderer>();
    handRenderer.sprite = Sprite::Hand();
    handRenderer.sortingOrder = 50;
}

}  // namespace testing_support

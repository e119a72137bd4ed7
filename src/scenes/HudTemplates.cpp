#include "scenes/HudTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bubbles/DestroySelfAfter.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/Lettering.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/BubbleProgressBar.h"
#include "presentation/RewardText.h"
#include "presentation/RewardTextPlayer.h"
#include "presentation/UI_CurrencyDisplayer.h"
#include "presentation/UI_CurrentLevelDisplayer.h"
#include "scenes/UiPieces.h"

namespace scenes {

using namespace engine;

namespace {

const Color TEXT_SHADOW = Color::FromHex(0x050a1c, 0.6f);
const Color PILL = Color::FromHex(0x0b1026, 0.5f);
const Color TRACK = Color::FromHex(0x2e3a78);
const Color TRACK_FILL = Color::FromHex(0xffc233);
const Color RING = Color::FromHex(0x9aa3bf);
const Color DOT_RIM = Color::FromHex(0xfff6dc);
const Color DOT = Color::FromHex(0x5b7cfa);
// Tinted in the word's colour when it shows: only their alpha is kept.
const Color RAYS = Color::FromHex(0xffe27a, 0.45f);
const Color GLOW = Color::FromHex(0xfff8e0, 0.35f);
const Color PLATE = Color::FromHex(0x0b1026);

constexpr float TRACK_HEIGHT = 30.0f;
constexpr float CIRCLE_SIZE = 66.0f;

// The praise's timing, in seconds from its first frame.
constexpr float POP_SECONDS = 0.35f;
constexpr float HOLD_UNTIL = 0.85f;
constexpr float LEAVE_SECONDS = 0.65f;
constexpr float REWARD_LIFETIME = 1.6f;
// The praise sits over the level label, between the gear and the gem label, above the progress
// bar: in the HUD band, where no formation ever is. Its rays stay inside the band too.
inline constexpr glm::vec2 PRAISE_SIZE{500.0f, 140.0f};
constexpr float BURST_SIZE = 160.0f;
// A small drift up as it fades: the word sits in the HUD band, with little room above it.
constexpr float FLOAT_UP = 30.0f;  // canvas units

Image& Paint(SceneObject& object, Color color, std::shared_ptr<Sprite> sprite = nullptr, float cornerRadius = 0.0f) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    image.cornerRadius = cornerRadius;
    image.raycastTarget = false;
    return image;
}

/// Shrinks to fit its rectangle: a long level number or gem total stays clear of its neighbours.
Text& WhiteLabel(SceneObject& object, float fontSize) {
    auto& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.bestFit = true;
    text.minFontSize = 0.25f * fontSize;
    text.fontStyle = FontStyle::Bold;
    text.color = Color::White();
    text.shadowColor = TEXT_SHADOW;
    text.shadowOffset = {0.0f, -0.07f * fontSize};
    text.raycastTarget = false;
    return text;
}

TweenAnimation& AddTween(SceneObject& object, TweenAnimation::Kind kind, float duration, Ease ease) {
    auto& tween = object.AddComponent<TweenAnimation>();
    tween.kind = kind;
    tween.duration = duration;
    tween.ease = ease;
    return tween;
}

}  // namespace

SceneObject& BuildProgressCircleTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("ProgressCircle");
    root.AddComponent<RectTransform>().sizeDelta = glm::vec2(CIRCLE_SIZE);
    auto& punch = AddTween(root, TweenAnimation::Kind::Scale, 0.14f, Ease::OutQuad);
    punch.useFrom = true;
    punch.from = glm::vec3(1.0f);
    punch.to = glm::vec3(1.45f, 1.45f, 1.0f);
    punch.loops = 2;
    punch.loopType = LoopType::Yoyo;

    SceneObject& ring = UiStretched(engine, root.transform(), "Ring");
    Paint(ring, RING, Sprite::Circle());
    Paint(UiElement(engine, ring.transform(), "Hole", {0.0f, 0.0f}, glm::vec2(0.6f * CIRCLE_SIZE)), TRACK,
          Sprite::Circle());

    // Drawn over the ring, clear until completed.
    SceneObject& done = UiStretched(engine, root.transform(), "Done");
    Paint(done, DOT_RIM.WithAlpha(0.0f), Sprite::Circle());
    Paint(UiElement(engine, done.transform(), "Dot", {0.0f, 0.0f}, glm::vec2(0.8f * CIRCLE_SIZE)), DOT.WithAlpha(0.0f),
          Sprite::Circle());
    Paint(UiElement(engine, done.transform(), "Star", {0.0f, 0.0f}, glm::vec2(0.66f * CIRCLE_SIZE)),
          Color::White().WithAlpha(0.0f), Sprite::Star());
    auto& show = AddTween(done, TweenAnimation::Kind::Fade, 0.2f, Ease::OutQuad);
    show.useFrom = true;
    show.fromAlpha = 0.0f;
    show.toAlpha = 1.0f;
    auto& grow = AddTween(done, TweenAnimation::Kind::Scale, 0.35f, Ease::OutBack);
    grow.useFrom = true;
    grow.from = glm::vec3(0.4f, 0.4f, 1.0f);
    grow.to = glm::vec3(1.0f);
    return root;
}

namespace {

struct Praise {
    const char* word;
    uint32_t top, bottom, outline;
};
// Each word in a colour of its own, a light top fading into a saturated bottom, outlined in a
// shade of the same hue dark enough that the letters stand off it at 4.5:1 or more: the outline
// goes wherever the word goes, so the word reads on every background.
constexpr Praise PRAISE[] = {
    {"Great!", 0xfff47a, 0xff9f1c, 0x3a1600},     {"Awesome!", 0xffb8ea, 0xff3d9e, 0x2e0520},
    {"Super!", 0xb0f6ff, 0x2d96ff, 0x06142f},     {"Amazing!", 0xe0ff8f, 0x37c94c, 0x052510},
    {"Fantastic!", 0xffd9a8, 0xff6438, 0x320c05},
};

std::vector<std::shared_ptr<Sprite>> PraiseSprites(Engine& engine, std::vector<Color>& burstColors) {
    FontLibrary& fonts = engine.Service<Graphics>().fonts();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const Praise& praise : PRAISE) {
        Lettering::Style style;
        style.pixelSize = 120;
        style.top = Color::FromHex(praise.top);
        style.bottom = Color::FromHex(praise.bottom);
        style.outline = Color::FromHex(praise.outline);
        style.outlineWidth = 12;
        style.shadow = Color::FromHex(0x05020c, 0.7f);
        style.shadowOffset = {0, 12};
        // Without a font there is nothing to show; the reward text reports an empty list.
        if (auto sprite = Lettering::Make(fonts, praise.word, style)) {
            sprites.push_back(std::move(sprite));
            // The rays in the word's own light colour.
            burstColors.push_back(Color::FromHex(praise.top));
        }
    }
    return sprites;
}

/// Rays round the praise, slowly turning, over a soft glow; every piece is listed in `pieces`.
void AddBurst(Engine& engine, Transform& parent, std::vector<Ref<Image>>& pieces) {
    SceneObject& burst = UiElement(engine, parent, "Burst", {0.0f, 0.0f}, glm::vec2(BURST_SIZE));
    pieces.emplace_back(Paint(UiElement(engine, burst.transform(), "Glow", {0.0f, 0.0f}, glm::vec2(0.6f * BURST_SIZE)),
                              GLOW, Sprite::Circle()));
    for (int i = 0; i < 6; ++i) {
        SceneObject& ray = UiElement(engine, burst.transform(), "Ray", {0.0f, 0.0f}, {0.13f * BURST_SIZE, BURST_SIZE});
        ray.transform().SetLocalRotation(Transform::Euler({0.0f, 0.0f, 30.0f * static_cast<float>(i)}));
        pieces.emplace_back(Paint(ray, RAYS, nullptr, 0.065f * BURST_SIZE));
    }
    auto& turn = AddTween(burst, TweenAnimation::Kind::LocalRotate, REWARD_LIFETIME, Ease::Linear);
    turn.relative = true;
    turn.to = {0.0f, 0.0f, -50.0f};
    turn.playOnEnable = true;
}

}  // namespace

void BuildLevelLabel(Engine& engine, SceneObject& place) {
    SceneObject& label = UiStretched(engine, place.transform(), "Label");
    place.AddComponent<UI_CurrentLevelDisplayer>().textMesh = WhiteLabel(label, 64.0f);
}

void BuildProgressBar(Engine&, SceneObject& place, const Ref<SceneObject>& circlePrefab) {
    const auto* rect = place.GetComponent<RectTransform>();
    const float width = rect ? rect->sizeDelta.x : 700.0f;
    Slider& slider = Slider::Create(place.transform(), {width, TRACK_HEIGHT}, TRACK, TRACK_FILL, Color::Clear());
    slider.interactable = false;
    // The fill runs inside the track's rim: widen the track by the rim so the fill spans the
    // place's width exactly, from the first circle's centre to the last one's.
    const RectTransform* area =
        slider.fillRect->gameObject().transform().parent()->gameObject().GetComponent<RectTransform>();
    slider.GetComponent<RectTransform>()->sizeDelta.x = width - area->sizeDelta.x;

    auto& bar = place.AddComponent<BubbleProgressBar>();
    bar.slider = slider;
    bar.circlePrefab = circlePrefab;
}

void BuildGemLabel(Engine& engine, SceneObject& place) {
    const auto* rect = place.GetComponent<RectTransform>();
    const glm::vec2 size = rect ? rect->sizeDelta : glm::vec2(300.0f, 90.0f);
    SceneObject& pill = UiStretched(engine, place.transform(), "Pill");
    Paint(pill, PILL, nullptr, 0.5f * size.y);
    const float gemX = -0.5f * size.x + 0.55f * size.y;
    AddGemIcon(engine, pill.transform(), {gemX, 0.0f}, 0.85f * size.y);
    const float textLeft = gemX + 0.5f * size.y;
    // The total is centred between the gem and the pill's end; a long one shrinks to keep a
    // margin from both, clear of the gem and inside the pill's rounded end.
    const float margin = 0.22f * size.y;
    SceneObject& total = UiElement(engine, pill.transform(), "Total", {0.5f * (textLeft + 0.5f * size.x), 0.0f},
                                   {0.5f * size.x - textLeft - 2.0f * margin, size.y});
    place.AddComponent<UI_CurrencyDisplayer>().textMesh = WhiteLabel(total, 0.6f * size.y);
}

void BuildRewardTextSpot(Engine&, SceneObject& place) { place.AddComponent<RewardTextPlayer>(); }

SceneObject& BuildRewardTextTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("RewardText");
    root.AddComponent<RectTransform>().sizeDelta = PRAISE_SIZE;
    auto& reward = root.AddComponent<RewardText>();
    AddBurst(engine, root.transform(), reward.burst);
    // A dark plate under the word hides the HUD it sits over, so only the word reads there.
    Paint(UiElement(engine, root.transform(), "Plate", {0.0f, 0.0f}, PRAISE_SIZE + glm::vec2(40.0f, 10.0f)), PLATE,
          nullptr, 0.5f * (PRAISE_SIZE.y + 10.0f));
    SceneObject& word = UiStretched(engine, root.transform(), "Word");
    Image& image = Paint(word, Color::White());
    image.preserveAspect = true;
    reward.image = image;
    reward.rewardSprites = PraiseSprites(engine, reward.burstColors);

    auto& pop = AddTween(root, TweenAnimation::Kind::Scale, POP_SECONDS, Ease::OutBack);
    pop.useFrom = true;
    pop.from = {0.3f, 0.3f, 1.0f};
    pop.to = glm::vec3(1.0f);
    pop.playOnEnable = true;
    auto& rise = AddTween(root, TweenAnimation::Kind::LocalMove, LEAVE_SECONDS, Ease::InQuad);
    rise.relative = true;
    rise.to = {0.0f, FLOAT_UP, 0.0f};
    rise.delay = HOLD_UNTIL;
    rise.playOnEnable = true;
    auto& fade = AddTween(root, TweenAnimation::Kind::Fade, LEAVE_SECONDS, Ease::InQuad);
    fade.toAlpha = 0.0f;
    fade.delay = HOLD_UNTIL;
    fade.playOnEnable = true;
    root.AddComponent<DestroySelfAfter>().seconds = REWARD_LIFETIME;
    return root;
}

}  // namespace scenes

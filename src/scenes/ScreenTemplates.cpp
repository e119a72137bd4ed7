#include "scenes/ScreenTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "game/BuyExtraBubbles.h"
#include "game/FailScreen.h"
#include "game/GameCanvas.h"
#include "game/LifecyclePause.h"
#include "game/TouchBlocker.h"
#include "game/WinScreen.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BubbleSymbolView.h"
#include "presentation/SettingsPanel.h"
#include "presentation/SwitchOffLook.h"
#include "presentation/UIScaleWave.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiPieces.h"

namespace scenes {

using namespace engine;

namespace {

// Above the in-level HUD (0), below the fade that opens a level (1000).
constexpr int SCREEN_ORDER = 50;
constexpr int PANEL_ORDER = 60;
// Over every screen and panel: whatever was up, the game is paused now.
constexpr int PAUSE_ORDER = 70;
// The offer's canvas in world units: its 900-unit card spans about two thirds of the field.
constexpr float OFFER_SCALE = 0.013f * VIEW_SCALE;
constexpr glm::vec2 OFFER_SIZE{900.0f, 620.0f};
// The canvas's place (2.1 units above the shooter) is a quarter of the way up the card, so the card
// clears the loaded projectiles below it.
constexpr glm::vec2 OFFER_PIVOT{0.5f, 0.25f};

const Color DIM = Color::FromHex(0x0b1026, 0.72f);
const Color CARD = Color::FromHex(0xfff8ee);
const Color CARD_SHADOW = Color::FromHex(0x050816, 0.35f);
const Color WELL = Color::FromHex(0xf2e6d5);
const Color INK = Color::FromHex(0x3b2f5c);
const Color SOFT_INK = Color::FromHex(0x7a6d93);
const Color TEXT_SHADOW = Color::FromHex(0x2a1a3a, 0.45f);
const Color GREEN = Color::FromHex(0x3cc46b);
const Color BLUE = Color::FromHex(0x3d9be9);
const Color CORAL = Color::FromHex(0xff6b5e);
const Color GOLD = Color::FromHex(0xffb22e);
const Color ROYAL = Color::FromHex(0x5b7cfa);
const Color BUBBLE = Color::FromHex(0x4fb3ff);
// A star not earned: the gold star darkened to a shadow of itself, still showing where it would be.
const Color UNEARNED_STAR = Color::FromHex(0x6a6488, 0.45f);

/// Calls `handler` on `target` when `button` is clicked. The listener holds a Ref, not a pointer:
/// copying a template copies the listener and its Ref, which Instantiate points at the copy's
/// component, so every copy's button calls its own copy.
template <class T>
void Bind(Button& button, T& target, void (T::*handler)()) {
    button.onClick.AddListener([target = Ref<T>(target), handler] {
        if (T* live = target.Get()) (live->*handler)();
    });
}

Image& Fill(SceneObject& object, Color color, float cornerRadius = 0.0f) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = false;
    return image;
}

Image& Shape(SceneObject& object, std::shared_ptr<Sprite> sprite, Color color) {
    Image& image = Fill(object, color);
    image.sprite = std::move(sprite);
    return image;
}

Text& Label(Engine& engine, Transform& parent, const char* name, std::string text, float fontSize, Color color,
            glm::vec2 position, glm::vec2 size) {
    SceneObject& object = UiElement(engine, parent, name, position, size);
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.fontStyle = FontStyle::Bold;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

/// A label in white with a soft shadow, for coloured backgrounds.
Text& Caption(Engine& engine, Transform& parent, std::string text, float fontSize, glm::vec2 position, glm::vec2 size) {
    Text& label = Label(engine, parent, "Label", std::move(text), fontSize, Color::White(), position, size);
    label.shadowColor = TEXT_SHADOW;
    label.shadowOffset = {0.0f, -0.06f * fontSize};
    return label;
}

/// A chunky button: a darker lip under a rounded face with a gloss on its upper half. The face
/// darkens while pressed; `content` is where its caption or icons go.
Button& MakeButton(Engine& engine, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, Color color,
                   Transform*& content) {
    const float lip = 0.09f * size.y;
    const float radius = 0.5f * size.y;
    SceneObject& object = UiElement(engine, parent, name, position, size);
    Fill(object, color.Scaled(0.72f), radius);

    SceneObject& face = engine.CreateObject("Face", &object.transform());
    auto& faceRect = face.AddComponent<RectTransform>();
    faceRect.Stretch();
    faceRect.sizeDelta = {0.0f, -lip};
    faceRect.anchoredPosition = {0.0f, 0.5f * lip};
    Image& faceImage = Fill(face, color, radius - lip);

    SceneObject& gloss = engine.CreateObject("Gloss", &face.transform());
    auto& glossRect = gloss.AddComponent<RectTransform>();
    glossRect.anchorMin = {0.0f, 0.5f};
    glossRect.anchorMax = {1.0f, 1.0f};
    glossRect.sizeDelta = {-0.1f * size.y, -0.12f * size.y};
    Fill(gloss, Color(1.0f, 1.0f, 1.0f, 0.18f), 0.25f * size.y);

    auto& button = object.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(faceImage);
    button.pressedColor = Color(0.82f, 0.82f, 0.82f, 1.0f);
    content = &face.transform();
    return button;
}

Button& TextButton(Engine& engine, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size, Color color,
                   std::string caption) {
    Transform* content = nullptr;
    Button& button = MakeButton(engine, parent, name, position, size, color, content);
    Caption(engine, *content, std::move(caption), 0.42f * size.y, {0.0f, 0.0f}, size);
    return button;
}

/// A full-screen overlay canvas with the game dimmed behind it.
SceneObject& OverlayRoot(Engine& engine, const char* name, int sortingOrder) {
    SceneObject& root = engine.CreateTemplate(name);
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<RectTransform>();
    SceneObject& dim = engine.CreateObject("Dim", &root.transform());
    auto& dimRect = dim.AddComponent<RectTransform>();
    dimRect.Stretch();
    dimRect.coverScreen = true;  // beyond the play column too, so a landscape screen dims whole
    Fill(dim, DIM);
    return root;
}

/// The rounded card a screen sits on, with a soft shadow below it.
SceneObject& Card(Engine& engine, Transform& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& shadow = UiElement(engine, parent, "CardShadow", position + glm::vec2(0.0f, -22.0f), size);
    Fill(shadow, CARD_SHADOW, 64.0f);
    SceneObject& card = UiElement(engine, parent, "Card", position, size);
    Fill(card, CARD, 64.0f);
    return card;
}

/// A banner across the top of a card with the screen's title on it.
Text& TitleRibbon(Engine& engine, Transform& card, float cardHeight, Color color, std::string title) {
    // The ribbon's band is 0.72 x 0.28 of its box, 0.02 above the middle.
    const glm::vec2 box{1060.0f, 600.0f};
    SceneObject& ribbon = UiElement(engine, card, "Ribbon", {0.0f, 0.5f * cardHeight - 10.0f}, box);
    Shape(ribbon, Sprite::Ribbon(), color);
    return Caption(engine, ribbon.transform(), std::move(title), 74.0f, {0.0f, 0.02f * box.y + 4.0f},
                   {0.72f * box.x, 0.28f * box.y});
}

/// A bubble: a darker rim, the body, and a highlight up on the left.
void BubbleIcon(Engine& engine, Transform& parent, glm::vec2 position, float size, Color color) {
    SceneObject& rim = UiElement(engine, parent, "Bubble", position, glm::vec2(size));
    Shape(rim, Sprite::Circle(), color.Scaled(0.75f));
    SceneObject& body = UiElement(engine, rim.transform(), "Body", {0.0f, 0.0f}, glm::vec2(0.86f * size));
    Shape(body, Sprite::Circle(), color);
    SceneObject& shine =
        UiElement(engine, rim.transform(), "Shine", {-0.2f * size, 0.2f * size}, glm::vec2(0.26f * size));
    Shape(shine, Sprite::Circle(), Color(1.0f, 1.0f, 1.0f, 0.75f));
}


/// A rounded well on the card for an icon on the left and a line of text.
struct StatRow {
    Transform& well;
    Text& value;
};

// Where a stat row's icon sits, from the middle of its well; the text starts right of it.
constexpr float ICON_X = -0.5f * 720.0f + 95.0f;

StatRow MakeStatRow(Engine& engine, Transform& card, const char* name, float y) {
    const glm::vec2 size{720.0f, 150.0f};
    SceneObject& well = UiElement(engine, card, name, {0.0f, y}, size);
    Fill(well, WELL, 75.0f);
    const float left = ICON_X + 80.0f;
    Text& value = Label(engine, well.transform(), "Value", "", 54.0f, INK, {0.5f * (left + 0.5f * size.x), 0.0f},
                        {0.5f * size.x - left, size.y});
    value.alignment = TextAnchor::MiddleLeft;
    return {well.transform(), value};
}

}  // namespace

SceneObject& BuildWinScreenTemplate(Engine& engine) {
    SceneObject& root = OverlayRoot(engine, "WinScreen", SCREEN_ORDER);
    const glm::vec2 cardSize{880.0f, 940.0f};
    SceneObject& card = Card(engine, root.transform(), {0.0f, -60.0f}, cardSize);
    Transform& on = card.transform();

    // Three stars crown the card, the middle one bigger and higher; they are earned left to right,
    // and one not earned stays as a dark shape in its place.
    WinScreen::Stars stars;
    for (int i = -1; i <= 1; ++i) {
        const bool middle = i == 0;
        const float size = middle ? 300.0f : 230.0f;
        SceneObject& star =
            UiElement(engine, on, "Star", {260.0f * static_cast<float>(i), middle ? 700.0f : 640.0f}, glm::vec2(size));
        star.transform().SetLocalRotation(Transform::Euler({0.0f, 0.0f, -14.0f * static_cast<float>(i)}));
        stars[static_cast<size_t>(i + 1)] = Shape(star, Sprite::Star(), Color::White());
    }
    TitleRibbon(engine, on, cardSize.y, GOLD, "Level Complete!");

    Text& summary = Label(engine, on, "Summary", "", 46.0f, SOFT_INK, {0.0f, 300.0f}, {760.0f, 70.0f});
    summary.bestFit = true;
    const StatRow currency = MakeStatRow(engine, on, "Gems", 170.0f);
    AddGemIcon(engine, currency.well, {ICON_X, 0.0f}, 120.0f);
    const StatRow bubbles = MakeStatRow(engine, on, "Bubbles", 0.0f);
    BubbleIcon(engine, bubbles.well, {ICON_X, 0.0f}, 100.0f, BUBBLE);
    AddGemIcon(engine, bubbles.well, {ICON_X, 0.0f}, 120.0f);

    auto& screen = root.AddComponent<WinScreen>(Ref<Text>(currency.value), Ref<Text>(bubbles.value), Ref<Text>(summary),
                                                stars, UNEARNED_STAR);
    // The shots' bubble turns into a gem once the count has paid them.
    screen.shotsIcon = &bubbles.well.Find("Bubble")->gameObject();
    screen.bonusIcon = &bubbles.well.Find("Gem")->gameObject();
    screen.bonusIcon->SetActive(false);
    Button& next = TextButton(engine, on, "Next", {0.0f, -200.0f}, {620.0f, 170.0f}, GREEN, "Next");
    next.gameObject().AddComponent<Varnok::Visual::UIScaleWave>();  // a gentle pulse says: tap here next
    Bind(next, screen, &WinScreen::NextPressed);
    Bind(TextButton(engine, on, "TryAgain", {0.0f, -370.0f}, {480.0f, 130.0f}, BLUE, "Try Again"), screen,
         &WinScreen::TryAgainPressed);
    return root;
}

SceneObject& BuildFailScreenTemplate(Engine& engine) {
    SceneObject& root = OverlayRoot(engine, "FailScreen", SCREEN_ORDER);
    const glm::vec2 cardSize{880.0f, 880.0f};
    SceneObject& card = Card(engine, root.transform(), {0.0f, -20.0f}, cardSize);
    Transform& on = card.transform();
    TitleRibbon(engine, on, cardSize.y, CORAL, "Out of Bubbles");

    // An empty bubble where the next shot would have been.
    SceneObject& ring = UiElement(engine, on, "Empty", {0.0f, 175.0f}, glm::vec2(230.0f));
    Shape(ring, Sprite::Circle(), BUBBLE.WithAlpha(0.35f));
    SceneObject& hollow = UiElement(engine, ring.transform(), "Hollow", {0.0f, 0.0f}, glm::vec2(180.0f));
    Shape(hollow, Sprite::Circle(), CARD);
    SceneObject& shine = UiElement(engine, ring.transform(), "Shine", {-50.0f, 50.0f}, glm::vec2(50.0f));
    Shape(shine, Sprite::Circle(), BUBBLE.WithAlpha(0.45f));
    // How far the player got, then a word to go again; the screen fills both in for the level.
    Text& progress = Label(engine, on, "Progress", "", 60.0f, INK, {0.0f, 5.0f}, {780.0f, 90.0f});
    progress.bestFit = true;
    Text& hint =
        Label(engine, on, "Hint", "So close! Give it another go.", 46.0f, SOFT_INK, {0.0f, -80.0f}, {780.0f, 70.0f});
    hint.bestFit = true;

    auto& screen = root.AddComponent<FailScreen>(Ref<Text>(progress), Ref<Text>(hint));
    Button& tryAgain = TextButton(engine, on, "TryAgain", {0.0f, -265.0f}, {620.0f, 170.0f}, GREEN, "Try Again");
    tryAgain.gameObject().AddComponent<Varnok::Visual::UIScaleWave>();
    Bind(tryAgain, screen, &FailScreen::TryAgainPressed);
    return root;
}

SceneObject& BuildBuyExtraTemplate(Engine& engine) {
    SceneObject& root = engine.CreateTemplate("BuyExtraBubbles");
    root.transform().SetLocalScale(glm::vec3(OFFER_SCALE));
    auto& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    canvas.sortingOrder = SCREEN_ORDER;
    auto& rect = root.AddComponent<RectTransform>();
    rect.sizeDelta = OFFER_SIZE;
    rect.pivot = OFFER_PIVOT;
    Transform& on = root.transform();

    // The field behind dims, so the offer reads as the one thing to decide: enough to cover the
    // whole view from the shooter's place, on a tall phone (42 units high) and beside the column
    // of a 16:9 landscape screen (57 units across).
    SceneObject& dim = UiElement(engine, on, "Dim", {0.0f, 700.0f}, {5000.0f, 3600.0f});
    Fill(dim, DIM.WithAlpha(0.55f));
    SceneObject& card = Card(engine, on, {0.0f, 0.0f}, OFFER_SIZE);
    Transform& inside = card.transform();
    Label(engine, inside, "Title", "Need more bubbles?", 60.0f, INK, {0.0f, 220.0f}, {820.0f, 90.0f});

    SceneObject& well = UiElement(engine, inside, "Amount", {0.0f, 50.0f}, {420.0f, 180.0f});
    Fill(well, WELL, 90.0f);
    BubbleIcon(engine, well.transform(), {-110.0f, 0.0f}, 130.0f, BUBBLE);
    Text& amount =
        Label(engine, well.transform(), "Value", "", 110.0f, BLUE.Scaled(0.85f), {70.0f, 0.0f}, {240.0f, 180.0f});

    // The button says what it does ("Buy +5") over what it costs: the gem and the price.
    Transform* price = nullptr;
    Button& buy = MakeButton(engine, inside, "Buy", {200.0f, -185.0f}, {400.0f, 160.0f}, GREEN, price);
    Text& buyText = Caption(engine, *price, "", 64.0f, {0.0f, 30.0f}, {380.0f, 80.0f});
    AddGemIcon(engine, *price, {-50.0f, -36.0f}, 50.0f);
    Text& priceText = Caption(engine, *price, "", 44.0f, {30.0f, -36.0f}, {140.0f, 56.0f});
    Button& restart = TextButton(engine, inside, "Restart", {-220.0f, -185.0f}, {340.0f, 140.0f}, CORAL, "Restart");

    auto& offer = root.AddComponent<BuyExtraBubbles>(Ref<Text>(priceText), Ref<Text>(amount), Ref<Text>(buyText));
    Bind(buy, offer, &BuyExtraBubbles::BuyExtraPressed);
    Bind(restart, offer, &BuyExtraBubbles::RestartPressed);
    return root;
}

namespace {

// The panel's switches: a row per setting, a round button on the right of each showing one of
// two icons. Icon sizes are fractions of the button's size.
constexpr float SWITCH_SIZE = 150.0f;
const Color SOUND_FACE = Color::FromHex(0x3d9be9);
const Color HAPTICS_FACE = Color::FromHex(0x9b6cf0);
const Color SYMBOLS_FACE = Color::FromHex(0x2fae8e);
const Color GLYPH = Color::White();

// An "off" icon is drawn pale on the greyed face (see Slash), in greys only; opaque, so
// overlapping parts do not show.
const Color OFF_GLYPH = Color::FromHex(0xdcdde3);
const Color OFF_INSET = Color::FromHex(0x83858f);

Color Glyph(bool on) { return on ? GLYPH : OFF_GLYPH; }

/// A straight stroke with round ends from `from` to `to`.
void Stroke(Engine& engine, Transform& parent, glm::vec2 from, glm::vec2 to, float width, Color color) {
    const glm::vec2 along = to - from;
    SceneObject& stroke = UiElement(engine, parent, "Stroke", 0.5f * (from + to), {glm::length(along) + width, width});
    stroke.transform().SetLocalRotation(Transform::Euler({0.0f, 0.0f, glm::degrees(std::atan2(along.y, along.x))}));
    Fill(stroke, color, 0.5f * width);
}

/// An arc of `radius` about `centre`, from `fromDegrees` to `toDegrees` (counter-clockwise from
/// the right), drawn as short overlapping strokes.
void Arc(Engine& engine, Transform& parent, glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
         float width, Color color) {
    constexpr int PIECES = 10;
    const auto at = [&](int i) {
        const float t = glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / PIECES);
        return centre + radius * glm::vec2(std::cos(t), std::sin(t));
    };
    for (int i = 0; i < PIECES; ++i) Stroke(engine, parent, at(i), at(i + 1), width, color);
}

/// The "off" look of a switch, drawn over its icon: the button greys out while the off icon shows,
/// as a control that is off does, and a coral slash with a white edge crosses the icon from top
/// left to bottom right. Every switch's off icon ends with this, so every row reads as off the
/// same way at a glance. `icon` fills the face of a MakeButton button.
void Slash(Engine& engine, Transform& icon, float size) {
    auto& grey = icon.gameObject().AddComponent<SwitchOffLook>();
    if (Transform* faceObject = icon.parent()) {
        grey.face = faceObject->gameObject().GetComponent<Image>();
        if (Transform* button = faceObject->parent()) grey.lip = button->gameObject().GetComponent<Image>();
    }
    const glm::vec2 end{0.25f * size, -0.25f * size};
    Stroke(engine, icon, -end, end, 0.11f * size, Color::White());
    Stroke(engine, icon, -end, end, 0.07f * size, CORAL);
}

/// A loudspeaker: the magnet box, the cone opening to the right and, when on, two sound waves.
SceneObject& SpeakerIcon(Engine& engine, Transform& face, const char* name, float size, bool on) {
    SceneObject& icon = UiStretched(engine, face, name);
    Transform& at = icon.transform();
    const Color color = Glyph(on);
    // Shifted left so the speaker with its waves sits in the middle of the face.
    const float magnetRight = on ? -0.1f * size : -0.02f * size;
    SceneObject& magnet =
        UiElement(engine, at, "Magnet", {magnetRight - 0.07f * size, 0.0f}, {0.14f * size, 0.2f * size});
    Fill(magnet, color, 0.03f * size);
    // A quarter of a disc, turned to open to the right, with its tip hidden in the magnet.
    const glm::vec2 tip{magnetRight - 0.1f * size, 0.0f};
    const float coneRadius = 0.34f * size;
    SceneObject& cone = UiElement(engine, at, "Cone", tip, glm::vec2(2.0f * coneRadius));
    cone.transform().SetLocalRotation(Transform::Euler({0.0f, 0.0f, -45.0f}));
    Image& coneImage = Shape(cone, Sprite::Circle(), color);
    coneImage.type = ImageType::Filled;
    coneImage.fillMethod = FillMethod::Radial360;
    coneImage.fillAmount = 0.25f;
    if (on) {
        // The waves share the cone's centre, so they read as the sound leaving it.
        for (float radius : {coneRadius + 0.09f * size, coneRadius + 0.19f * size})
            Arc(engine, at, tip, radius, -36.0f, 36.0f, 0.055f * size, color);
    } else {
        Slash(engine, at, size);
    }
    return icon;
}

/// A phone and, when on, its vibration marks on both sides.
SceneObject& PhoneIcon(Engine& engine, Transform& face, const char* name, float size, bool on, Color faceColor) {
    SceneObject& icon = UiStretched(engine, face, name);
    Transform& at = icon.transform();
    const Color color = Glyph(on);
    SceneObject& body = UiElement(engine, at, "Phone", {0.0f, 0.0f}, {0.26f * size, 0.44f * size});
    Fill(body, color, 0.05f * size);
    SceneObject& screen = UiElement(engine, at, "Screen", {0.0f, 0.02f * size}, {0.19f * size, 0.31f * size});
    Fill(screen, on ? faceColor.Scaled(0.85f) : OFF_INSET, 0.02f * size);
    SceneObject& button = UiElement(engine, at, "Home", {0.0f, -0.175f * size}, glm::vec2(0.04f * size));
    Shape(button, Sprite::Circle(), on ? faceColor.Scaled(0.85f) : OFF_INSET);
    if (on) {
        for (float side : {-1.0f, 1.0f}) {
            Stroke(engine, at, {side * 0.21f * size, -0.09f * size}, {side * 0.21f * size, 0.09f * size}, 0.045f * size,
                   color);
            Stroke(engine, at, {side * 0.29f * size, -0.05f * size}, {side * 0.29f * size, 0.05f * size}, 0.045f * size,
                   color);
        }
    } else {
        Slash(engine, at, size);
    }
    return icon;
}

/// Three of the bubbles' symbols, a dot, a triangle and a square, as they show on the bubbles.
SceneObject& SymbolsIcon(Engine& engine, Transform& face, const char* name, float size, bool on) {
    SceneObject& icon = UiStretched(engine, face, name);
    Transform& at = icon.transform();
    const Color color = Glyph(on);
    const struct {
        BubbleSymbol symbol;
        glm::vec2 at;
        float size;
    } pieces[] = {{BubbleSymbol::Triangle, {0.0f, 0.14f}, 0.3f},
                  {BubbleSymbol::Dot, {-0.16f, -0.13f}, 0.3f},
                  {BubbleSymbol::Square, {0.16f, -0.13f}, 0.27f}};
    for (const auto& piece : pieces) {
        SceneObject& shape = UiElement(engine, at, "Shape", piece.at * size, glm::vec2(piece.size * size));
        Shape(shape, BubbleSymbolView::SpriteOf(piece.symbol), color);
    }
    if (!on) Slash(engine, at, size);
    return icon;
}

/// A row of the panel: a rounded well with the setting's name on the left and its round switch
/// on the right, whose face is returned for the icons.
Button& SwitchRow(Engine& engine, Transform& content, const char* rowName, const char* buttonName, std::string title,
                  float y, Color faceColor, Transform*& face) {
    const glm::vec2 size{700.0f, 180.0f};
    SceneObject& row = UiElement(engine, content, rowName, {0.0f, y}, size);
    Fill(row, WELL, 0.5f * size.y);
    Text& label = Label(engine, row.transform(), "Label", std::move(title), 60.0f, INK, {-60.0f, 0.0f},
                        {size.x - 240.0f, size.y});
    label.alignment = TextAnchor::MiddleLeft;
    const float x = 0.5f * size.x - 0.5f * size.y;
    return MakeButton(engine, row.transform(), buttonName, {x, 0.0f}, glm::vec2(SWITCH_SIZE), faceColor, face);
}

}  // namespace

SceneObject& BuildSettingsPanelTemplate(Engine& engine) {
    SceneObject& root = OverlayRoot(engine, "SettingsPanel", PANEL_ORDER);
    // The game is paused behind the panel: the dim takes every press its controls do not.
    root.transform().Find("Dim")->gameObject().AddComponent<TouchBlocker>();
    const glm::vec2 cardSize{820.0f, 1100.0f};
    SceneObject& card = Card(engine, root.transform(), {0.0f, 0.0f}, cardSize);
    Transform& on = card.transform();
    TitleRibbon(engine, on, cardSize.y, ROYAL, "Settings");

    // The settings' rows, from the top down.
    SceneObject& content = UiElement(engine, on, "Content", {0.0f, 78.0f}, {700.0f, 400.0f});
    auto& panel = root.AddComponent<SettingsPanel>();

    Transform* face = nullptr;
    Button& sound = SwitchRow(engine, content.transform(), "SoundRow", "Sound", "Sound", 200.0f, SOUND_FACE, face);
    panel.soundOnIcon = SpeakerIcon(engine, *face, "SoundOnIcon", SWITCH_SIZE, true);
    panel.soundOffIcon = SpeakerIcon(engine, *face, "SoundOffIcon", SWITCH_SIZE, false);
    Bind(sound, panel, &SettingsPanel::ToggleSounds);

    Button& haptics =
        SwitchRow(engine, content.transform(), "HapticsRow", "Haptics", "Vibration", 0.0f, HAPTICS_FACE, face);
    panel.hapticsOnIcon = PhoneIcon(engine, *face, "HapticsOnIcon", SWITCH_SIZE, true, HAPTICS_FACE);
    panel.hapticsOffIcon = PhoneIcon(engine, *face, "HapticsOffIcon", SWITCH_SIZE, false, HAPTICS_FACE);
    Bind(haptics, panel, &SettingsPanel::ToggleHaptics);

    Button& symbols =
        SwitchRow(engine, content.transform(), "SymbolsRow", "Symbols", "Symbols", -200.0f, SYMBOLS_FACE, face);
    panel.symbolsOnIcon = SymbolsIcon(engine, *face, "SymbolsOnIcon", SWITCH_SIZE, true);
    panel.symbolsOffIcon = SymbolsIcon(engine, *face, "SymbolsOffIcon", SWITCH_SIZE, false);
    Bind(symbols, panel, &SettingsPanel::ToggleSymbols);

    Bind(TextButton(engine, on, "Resume", {0.0f, -355.0f}, {560.0f, 160.0f}, GREEN, "Resume"), panel,
         &SettingsPanel::ClosePressed);
    return root;
}

void BuildPauseScreen(Engine& engine) {
    SceneObject& root = engine.CreateObject("PauseScreen");
    root.AddComponent<Canvas>().sortingOrder = PAUSE_ORDER;
    root.AddComponent<RectTransform>();
    auto& pause = root.AddComponent<LifecyclePause>();

    // The dim is one big button: the tap that resumes lands on it, so the board never sees it.
    // It covers the whole screen, so a tap beside the play column on a landscape one resumes too.
    SceneObject& screen = engine.CreateObject("Screen", &root.transform());
    auto& screenRect = screen.AddComponent<RectTransform>();
    screenRect.Stretch();
    screenRect.coverScreen = true;
    Fill(screen, DIM);
    Bind(screen.AddComponent<Button>(), pause, &LifecyclePause::ResumePressed);
    Transform& on = screen.transform();

    // A round pause sign: two bars on a bubble-blue disc with a darker rim.
    SceneObject& rim = UiElement(engine, on, "Sign", {0.0f, 230.0f}, glm::vec2(300.0f));
    Shape(rim, Sprite::Circle(), ROYAL.Scaled(0.75f));
    SceneObject& disc = UiElement(engine, rim.transform(), "Disc", {0.0f, 8.0f}, glm::vec2(280.0f));
    Shape(disc, Sprite::Circle(), ROYAL);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& bar = UiElement(engine, disc.transform(), "Bar", {side * 45.0f, 0.0f}, {58.0f, 150.0f});
        Fill(bar, Color::White(), 18.0f);
    }
    Caption(engine, on, "Paused", 130.0f, {0.0f, -20.0f}, {900.0f, 170.0f});
    Text& hint = Caption(engine, on, "Tap to resume", 64.0f, {0.0f, -150.0f}, {900.0f, 100.0f});
    hint.color = Color::FromHex(0xdfe6ff);
    hint.gameObject().AddComponent<Varnok::Visual::UIScaleWave>();  // a gentle pulse: tap anywhere

    pause.screen = screen;
    screen.SetActive(false);
}

void BuildSettingsButton(Engine& engine, SceneObject& place, GameCanvas& canvas) {
    const auto* rect = place.GetComponent<RectTransform>();
    const float size = rect ? rect->sizeDelta.x : 130.0f;
    Transform* face = nullptr;
    // Centred in the place whatever the place's pivot.
    Button& button = MakeButton(engine, place.transform(), "Gear", {0.0f, 0.0f}, glm::vec2(size), ROYAL, face);

    // The gear: eight teeth round a wheel with a hole in it.
    const Color metal = Color::FromHex(0xf4f7ff);
    SceneObject& gear = UiElement(engine, *face, "Icon", {0.0f, 0.0f}, glm::vec2(0.62f * size));
    for (int i = 0; i < 8; ++i) {
        const float degrees = 45.0f * static_cast<float>(i);
        const glm::vec2 out{std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees))};
        SceneObject& tooth =
            UiElement(engine, gear.transform(), "Tooth", 0.25f * size * out, {0.15f * size, 0.17f * size});
        tooth.transform().SetLocalRotation(Transform::Euler({0.0f, 0.0f, -degrees}));
        Fill(tooth, metal, 0.03f * size);
    }
    SceneObject& wheel = UiElement(engine, gear.transform(), "Wheel", {0.0f, 0.0f}, glm::vec2(0.42f * size));
    Shape(wheel, Sprite::Circle(), metal);
    SceneObject& hole = UiElement(engine, gear.transform(), "Hole", {0.0f, 0.0f}, glm::vec2(0.17f * size));
    Shape(hole, Sprite::Circle(), ROYAL.Scaled(0.8f));
    Bind(button, canvas, &GameCanvas::SettingsButtonPressed);
}

}  // namespace scenes

/*
 * Builds the consent card out of scene objects and passes the player's choice to the engine's
 * PrivacyManager. Build hangs the dim layer and the card under one root that carries the
 * ConsentPrompt; the button handlers call Accept or Decline, which record the answer and then
 * deactivate that root. The component holds no consent state of its own: isWaiting and OnEnable
 * read it from the service.
 */
#include "platform/pipkit/ConsentPrompt.h"

#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Canvas units of the 1080-wide reference screen.
constexpr glm::vec2 CARD_SIZE{920.0f, 1000.0f};
constexpr float BODY_FONT = 42.0f;
constexpr size_t BODY_LINE_LENGTH = 34;  // characters: about the card's width at BODY_FONT

const Color INK = Color::FromHex(0x1F2A44);
const Color CARD = Color::FromHex(0xFBF8F2);
const Color ACCEPT = Color::FromHex(0x34B86A);
const Color DECLINE = Color::FromHex(0xDDE3EE);

/// Breaks a paragraph into lines of at most `width` characters, between words.
std::string Wrap(std::string_view paragraph, size_t width) {
    std::istringstream words{std::string(paragraph)};
    std::string word, out, line;
    // Extraction skips any run of whitespace, so line breaks and double spaces in the paragraph
    // are not kept.
    while (words >> word) {
        // The 1 counts the joining space: at width 34, a line of 30 takes a word of 3 (30 + 1 + 3
        // = 34) but not one of 4. The empty-line test lets a word longer than the width stand on a
        // line of its own without a blank line before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The loop ends with the last line still pending; it is added without a trailing newline.
    return out + line;
}

// Puts both anchors on one point of the parent, so the rect has a fixed size instead of stretching
// with the parent; the position is an offset from that point.
RectTransform& Place(SceneObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& Label(Engine& engine, Transform& parent, std::string text, float size, FontStyle style, Color color) {
    auto& object = engine.CreateObject("Label", &parent);
    object.AddComponent<RectTransform>().Stretch();
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.fontStyle = style;
    label.color = color;
    // The label stretches over the whole button, so it must not catch the presses meant for the
    // button.
    label.raycastTarget = false;
    return label;
}

Button& MakeButton(Engine& engine, Transform& card, const char* name, glm::vec2 position, Color fill,
                   std::string_view caption, Color ink) {
    auto& object = engine.CreateObject(name, &card);
    Place(object, {0.5f, 0.0f}, position, {400, 130});
    auto& image = object.AddComponent<Image>();
    image.color = fill;
    // Half the button's height of 130, which makes its ends fully round.
    image.cornerRadius = 65;
    Label(engine, object.transform(), std::string(caption), 48, FontStyle::Bold, ink);
    return object.AddComponent<Button>();
}

}  // namespace

SceneObject& ConsentPrompt::Build(Engine& engine) {
    auto& root = engine.CreateObject("Consent Prompt");
    root.AddComponent<Canvas>().sortingOrder = 100;  // above everything the scene shows
    auto& prompt = root.AddComponent<ConsentPrompt>();

    auto& dim = engine.CreateObject("Dim", &root.transform());
    auto& dimRect = dim.AddComponent<RectTransform>();
    dimRect.Stretch();
    dimRect.coverScreen = true;  // the whole screen, not just the play column
    dim.AddComponent<Image>().color = Color(0.02f, 0.04f, 0.10f, 0.72f);

    auto& card = engine.CreateObject("Card", &root.transform());
    Place(card, {0.5f, 0.5f}, {0, 0}, CARD_SIZE);
    auto& cardImage = card.AddComponent<Image>();
    cardImage.color = CARD;
    cardImage.cornerRadius = 56;

    auto& title = engine.CreateObject("Title", &card.transform());
    Place(title, {0.5f, 1.0f}, {0, -110}, {CARD_SIZE.x - 120, 100});
    auto& titleText = title.AddComponent<Text>();
    titleText.text = std::string(TITLE);
    titleText.fontSize = 70;
    titleText.fontStyle = FontStyle::Bold;
    titleText.color = INK;

    auto& body = engine.CreateObject("Body", &card.transform());
    Place(body, {0.5f, 0.5f}, {0, 40}, {CARD_SIZE.x - 120, 520});
    auto& bodyText = body.AddComponent<Text>();
    bodyText.text = Wrap(TEXT, BODY_LINE_LENGTH);
    bodyText.fontSize = BODY_FONT;
    bodyText.color = INK;

    // The handlers hold a Ref and test it before use, because a captured C++ reference would
    // dangle if the component were destroyed before a handler ran.
    Ref<ConsentPrompt> self = prompt;
    // The two buttons are 400 wide with positions 430 apart (-215 and 215), which leaves a gap of
    // 30 between them.
    MakeButton(engine, card.transform(), "Decline", {-215, 130}, DECLINE, DECLINE_LABEL, INK)
        .onClick.AddListener([self] {
            if (self) self->Decline();
        });
    MakeButton(engine, card.transform(), "Accept", {215, 130}, ACCEPT, ACCEPT_LABEL, Color::White())
        .onClick.AddListener([self] {
            if (self) self->Accept();
        });
    return root;
}

// Also true before the PrivacyManager has been initialized, even if an answer is stored.
bool ConsentPrompt::isWaiting() const { return !gameObject().engine().Service<PrivacyManager>().ConsentReady; }

// Build makes the whole card without looking at consent; an answer that is already settled hides
// it here. Initialize has to come before the test, since it is what loads the stored answer.
void ConsentPrompt::OnEnable() {
    PrivacyManager& privacy = gameObject().engine().Service<PrivacyManager>();
    privacy.Initialize();  // in case start-up did not
    if (privacy.ConsentReady) gameObject().SetActive(false);
}

// One press answers for both ads and analytics, so the two flags cannot differ through this
// prompt.
void ConsentPrompt::Accept() {
    gameObject().engine().Service<PrivacyManager>().Answer(true, true);
    gameObject().SetActive(false);
}

// A refusal settles consent just as acceptance does: both keys are stored as 0, and their presence
// is what stops the next session from asking again.
void ConsentPrompt::Decline() {
    gameObject().engine().Service<PrivacyManager>().Answer(false, false);
    gameObject().SetActive(false);
}

}  // namespace engine

/*
 * Makes the scene objects the editor's panels consist of. Box places an empty element, and the
 * other builders add images, text and press handling to the boxes it returns. In each pressable
 * piece one object takes the press, and what is drawn over it has raycastTarget off.
 */
#include "designer/UiKit.h"

#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

SceneObject& UiKit::Box(Engine& engine, Transform& parent, const std::string& name, glm::vec2 topLeft, glm::vec2 size) {
    SceneObject& object = engine.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // Anchors and pivot sit at the parent's top-left corner, where y grows upwards, so the y given
    // downwards is negated: topLeft {20, 110} becomes the position {20, -110}.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
    rect.anchoredPosition = {topLeft.x, -topLeft.y};
    rect.sizeDelta = size;
    return object;
}

SceneObject& UiKit::Panel(Engine& engine, Transform& parent, glm::vec2 topLeft, glm::vec2 size, const Color& color) {
    SceneObject& panel = Box(engine, parent, "Panel", topLeft, size);
    auto& image = panel.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = 18.0f;
    image.raycastTarget = false;
    return panel;
}

engine::Text& UiKit::Label(Engine& engine, Transform& parent, const std::string& text, glm::vec2 topLeft,
                           glm::vec2 size, float fontSize, const Color& color, TextAnchor alignment) {
    SceneObject& object = Box(engine, parent, "Label", topLeft, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    // Text too long for its box may shrink to 60% of the size asked for: 38 can go down to 22.8.
    label.bestFit = true;
    label.minFontSize = fontSize * 0.6f;
    label.raycastTarget = false;
    return label;
}

SceneObject& UiKit::Button(Engine& engine, Transform& parent, const std::string& label, glm::vec2 topLeft,
                           glm::vec2 size, std::function<void()> onClick, bool on, bool enabled) {
    SceneObject& object = Box(engine, parent, "Button " + label, topLeft, size);
    auto& image = object.AddComponent<Image>();
    // Disabled wins over chosen: a button with `on` set but not enabled still gets the BUTTON_OFF
    // colour.
    image.color = !enabled ? BUTTON_OFF : on ? BUTTON_ON : BUTTON;
    image.cornerRadius = 12.0f;
    auto& button = object.AddComponent<engine::Button>();
    button.interactable = enabled;
    if (enabled) button.onClick.AddListener(std::move(onClick));
    // The font follows the button's height up to a limit of 38: a height of 40 gives 24.8, a
    // height of 80 would give 49.6 and is held at 38.
    Label(engine, object.transform(), label, {0.0f, 0.0f}, size, std::min(38.0f, size.y * 0.62f),
          enabled ? TEXT : DIM_TEXT, TextAnchor::MiddleCenter);
    return object;
}

SceneObject& UiKit::Swatch(Engine& engine, Transform& parent, const Color& color, glm::vec2 topLeft, float diameter,
                           std::function<void()> onClick, bool on) {
    SceneObject& object = Box(engine, parent, "Swatch", topLeft, glm::vec2(diameter));
    auto& ring = object.AddComponent<Image>();
    ring.sprite = Sprite::Circle();
    // The ring object is there even when not chosen, only with zero alpha, because it also carries
    // the button.
    ring.color = on ? Color::White() : Color::FromHex(0x000000, 0.0f);
    object.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
    // An inset of a tenth on each side centres the fill: a diameter of 50 gives a fill of 40 at
    // offset 5, leaving a ring 5 wide.
    SceneObject& fill = Box(engine, object.transform(), "Fill", glm::vec2(diameter * 0.1f), glm::vec2(diameter * 0.8f));
    auto& image = fill.AddComponent<Image>();
    image.sprite = Sprite::Circle();
    image.color = color.WithAlpha(1.0f);
    image.raycastTarget = false;
    return object;
}

std::string UiKit::Counted(size_t count, const std::string& noun) {
    // Only an "s" is added, so the noun must form its plural that way. Zero counts as plural: "0
    // bubbles".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

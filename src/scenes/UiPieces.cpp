/*
 * Supplies the basic rectangles that the UI is built from and draws the gem icon with them. The
 * gem needs no artwork of its own: it is a stack of tinted, rotated squares and a circle, all
 * sized as fractions of one `size`, so it keeps its proportions at any size.
 */
#include "scenes/UiPieces.h"

#include "platform/core/Transform.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace scenes {

using namespace engine;

namespace {

const Color GEM = Color::FromHex(0x22c3d8);
const Color GEM_LIGHT = Color::FromHex(0x9ff4ff);

}  // namespace

SceneObject& UiElement(Engine& engine, Transform& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    SceneObject& object = engine.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

SceneObject& UiStretched(Engine& engine, Transform& parent, const char* name) {
    SceneObject& object = engine.CreateObject(name, &parent);
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

void AddGemIcon(Engine& engine, Transform& parent, glm::vec2 position, float size) {
    // Squares turned 45 degrees inside a parent stretched upwards make the rhombus.
    SceneObject& gem = UiElement(engine, parent, "Gem", position, glm::vec2(size));
    // The stretch sits on the parent so that it acts after the children's 45 degree turn. The edge
    // square's diagonal is 0.72 * 1.414, about 1.02 of `size`, which becomes the width; the height
    // is 1.25 times that, about 1.27.
    gem.transform().SetLocalScale({1.0f, 1.25f, 1.0f});
    const glm::quat turned = Transform::Euler({0.0f, 0.0f, 45.0f});
    const struct {
        const char* name;
        glm::vec2 at;
        float side;
        Color color;
    } facets[] = {{"Edge", {0.0f, 0.0f}, 0.72f, GEM.Scaled(0.7f)},
                  {"Body", {0.0f, 0.0f}, 0.6f, GEM},
                  {"Facet", {0.0f, 0.13f}, 0.3f, GEM_LIGHT}};
    // The larger pieces come first and the smaller ones are laid over them, leaving the darker
    // edge visible as a rim around the body.
    for (const auto& facet : facets) {
        SceneObject& piece =
            UiElement(engine, gem.transform(), facet.name, facet.at * size, glm::vec2(facet.side * size));
        piece.transform().SetLocalRotation(turned);
        auto& image = piece.AddComponent<Image>();
        image.color = facet.color;
        // For a size of 40 the body's side is 24 and its corner radius 2.4.
        image.cornerRadius = 0.1f * facet.side * size;
        image.raycastTarget = false;
    }
    SceneObject& sparkle =
        UiElement(engine, gem.transform(), "Sparkle", {-0.12f * size, 0.16f * size}, glm::vec2(0.1f * size));
    auto& image = sparkle.AddComponent<Image>();
    image.sprite = Sprite::Circle();
    image.color = Color(1.0f, 1.0f, 1.0f, 0.9f);
    image.raycastTarget = false;
}

}  // namespace scenes

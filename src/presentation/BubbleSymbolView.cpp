#include "presentation/BubbleSymbolView.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/GameData.h"

namespace {

constexpr float PI = 3.14159265f;
using Outline = std::vector<glm::vec2>;

/// `points` corners evenly round a circle of `radius`, the first straight up.
Outline Regular(int points, float radius, float turn = 0.0f) {
    Outline outline;
    for (int i = 0; i < points; ++i) {
        const float a = 0.5f * PI + turn + 2.0f * PI * static_cast<float>(i) / static_cast<float>(points);
        outline.push_back(radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return outline;
}

Outline Box(glm::vec2 half) { return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}}; }

// Shapes that differ in outline and in size, so that even on a small bubble no two cover nearly the
// same pixels: a small dot against a wide ring, a square against a thin bar.
std::vector<Outline> ShapeOf(BubbleSymbol symbol) {
    switch (symbol) {
        case BubbleSymbol::Dot: return {Regular(16, 0.22f)};
        case BubbleSymbol::Triangle: {
            // Its centre of area on the bubble's centre; the corners reach the unit box's rim.
            Outline triangle = Regular(3, 0.5f);
            for (glm::vec2& p : triangle) p.y -= 0.04f;
            return {triangle};
        }
        case BubbleSymbol::Square: return {Box({0.32f, 0.32f})};
        case BubbleSymbol::Star: {
            Outline star;
            const Outline outer = Regular(5, 0.5f), inner = Regular(5, 0.19f, PI / 5.0f);
            for (size_t i = 0; i < outer.size(); ++i) star.insert(star.end(), {outer[i], inner[i]});
            return {star};
        }
        case BubbleSymbol::Plus: {
            // One outline round both arms: every corner of it is in sight of the centre.
            const float a = 0.45f, h = 0.13f;
            return {{{h, -a},
                     {h, -h},
                     {a, -h},
                     {a, h},
                     {h, h},
                     {h, a},
                     {-h, a},
                     {-h, h},
                     {-a, h},
                     {-a, -h},
                     {-h, -h},
                     {-h, -a}}};
        }
        case BubbleSymbol::Bar: return {Box({0.45f, 0.14f})};
        case BubbleSymbol::Ring: {
            // A band of short pieces, each a convex quad; drawn in one colour they read as one ring.
            constexpr int PIECES = 18;
            const float inner = 0.27f, outer = 0.45f;
            std::vector<Outline> ring;
            for (int i = 0; i < PIECES; ++i) {
                const float a0 = 2.0f * PI * static_cast<float>(i) / PIECES;
                const float a1 = 2.0f * PI * static_cast<float>(i + 1) / PIECES;
                const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
                ring.push_back({inner * d0, outer * d0, outer * d1, inner * d1});
            }
            return ring;
        }
    }
    return {};
}

}  // namespace

const std::shared_ptr<engine::Sprite>& BubbleSymbolView::SpriteOf(BubbleSymbol symbol) {
    static const auto sprites = [] {
        std::array<std::shared_ptr<engine::Sprite>, BUBBLE_SYMBOL_NAMES.size()> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = engine::Sprite::Polygons("Symbol " + std::string(BUBBLE_SYMBOL_NAMES[i]),
                                               ShapeOf(static_cast<BubbleSymbol>(i)));
        return made;
    }();
    return sprites[static_cast<size_t>(symbol) % sprites.size()];
}

void BubbleSymbolView::Show(BubbleSymbol symbol) {
    _symbol = symbol;
    if (renderer) renderer->sprite = SpriteOf(symbol);
    Refresh();
}

void BubbleSymbolView::OnEnable() {
    _connections += GameData::OnSymbolsSettingChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void BubbleSymbolView::OnDisable() { _connections.Clear(); }

void BubbleSymbolView::Refresh() {
    if (renderer) renderer->SetEnabled(GameData::SymbolsSetting() && renderer->sprite);
}

/*
 * Draws the difficulty curve as a scene in an engine of its own, renders one frame and saves it as
 * a picture. Write first finds the range of levels and ratios, then builds small functions that
 * turn a level, a ratio or a win rate into pixels, and places everything through Drawing. Ratios
 * on the left and win rates on the right share one plot area. Sorting orders settle what covers
 * what: grid at 0, strategies from 11, ratio at 50 and 51, legend strokes at 60.
 */
#include "playtest/CurvePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace playtest {

namespace {

using engine::Color;

// World units are the picture's pixels, (0, 0) at the bottom left.
constexpr float Left = 110.0f;
// Leaves room for the percentages, whose boxes start 12 past the plot's edge and are 80 wide: 92
// of the 110.
constexpr float Right = 110.0f;
// Holds the level numbers, hung 12 below the plot, and the axis title beneath them.
constexpr float Bottom = 80.0f;
// Holds the title and, 70 below the picture's top, the legend row.
constexpr float Top = 120.0f;

const Color Ink = Color::FromHex(0xe8ecf4);
const Color Faint = Color::FromHex(0xe8ecf4, 0.14f);
const Color RatioColour = Color::FromHex(0xffd23f);

// The index is the strategy's place in the whole list, not among the noisy ones, and wraps after
// three: places 1 and 4 get the same colour.
Color ColourOf(const Strategy& strategy, size_t index) {
    switch (strategy.kind) {
        case Strategy::Kind::Strong: return Color::FromHex(0x4cd964);
        case Strategy::Kind::Casual: return Color::FromHex(0xff8a5b);
        case Strategy::Kind::Random: return Color::FromHex(0xa0a8b8);
        case Strategy::Kind::Noisy: break;
    }
    // Noisy bots of several errors each get a blue of their own.
    static const Color blues[] = {Color::FromHex(0x5ac8fa), Color::FromHex(0xb58cff), Color::FromHex(0x3f7fff)};
    return blues[index % 3];
}

// The format must hold exactly one floating-point conversion. Output beyond 63 characters is cut
// off, not overrun.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Turns pixel coordinates into scene objects. It keeps a reference to the engine and a pointer to
// the canvas's transform, so it must not be used after that engine is gone.
class Drawing {
public:
    explicit Drawing(engine::Engine& engine) : _engine(engine) {
        engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({Size().x / 2.0f, Size().y / 2.0f, -10.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // Half the height, seen from the middle, makes one world unit one pixel: a picture 800
        // high would be viewed from y = 400, reaching 400 up and down, so 0 to 800.
        camera.orthographicSize = Size().y / 2.0f;
        camera.backgroundColor = Color::FromHex(0x141d33);
        // In the world, a canvas unit a pixel: an overlay would sit in the game's portrait column.
        engine::SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.transform().SetPosition({Size() / 2.0f, -1.0f});
        canvasObject.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
        canvasObject.AddComponent<engine::RectTransform>().sizeDelta = Size();
        _canvas = &canvasObject.transform();
    }

    static glm::vec2 Size() { return glm::vec2(CurvePlot::Size); }

    // Joins the points in the order given and doesn't close the shape; a closed outline repeats
    // its first point at the end.
    void Line(const std::vector<glm::vec2>& points, const Color& colour, float width, int order) {
        engine::SceneObject& object = _engine.CreateObject("Line");
        auto& line = object.AddComponent<engine::LineRenderer>();
        std::vector<glm::vec3> positions;
        for (glm::vec2 p : points) positions.emplace_back(p, 0.0f);
        line.SetPositions(positions);
        line.SetWidth(width);
        line.startColor = line.endColor = colour;
        line.sortingOrder = order;
    }

    void Dot(glm::vec2 at, float diameter, const Color& colour, int order) {
        engine::SceneObject& object = _engine.CreateObject("Dot");
        object.transform().SetPosition({at, 0.0f});
        // The scale is the diameter itself, which relies on the circle sprite being one unit
        // across.
        object.transform().SetLocalScale({diameter, diameter, 1.0f});
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = engine::Sprite::Circle();
        sprite.color = colour;
        sprite.sortingOrder = order;
    }

    /// Text in a box of `size` whose `pivot` (0 to 1 each way) sits at `at`.
    void Label(const std::string& text, glm::vec2 at, glm::vec2 size, glm::vec2 pivot, engine::TextAnchor alignment,
               float fontSize, const Color& colour, bool bold = false) {
        engine::SceneObject& object = _engine.CreateObject("Label", _canvas);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // Pinning both anchors to the canvas's lower left corner makes the position plain pixels
        // and sizeDelta the box's full size. A box 60 wide with pivot x of 1, placed at 98, covers
        // 38 to 98.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.pivot = pivot;
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        auto& label = object.AddComponent<engine::Text>();
        label.text = text;
        label.fontSize = fontSize;
        label.alignment = alignment;
        label.color = colour;
        if (bold) label.fontStyle = engine::FontStyle::Bold;
    }

private:
    engine::Engine& _engine;
    engine::Transform* _canvas = nullptr;
};

}  // namespace

// Figures may mix strategies and levels. Each strategy's line joins its points in the order the
// figures come, so they should be in level order within a strategy.
void CurvePlot::Write(const std::vector<LevelFigures>& figures, const std::vector<Strategy>& strategies,
                      const std::string& path) {
    engine::Engine engine;
    auto& graphics = engine.Service<engine::Graphics>();
    graphics.SetOffscreenSize(Size);
    Drawing draw(engine);
    const glm::vec2 size = Drawing::Size();
    const glm::vec2 low{Left, Bottom};
    const glm::vec2 high{size.x - Right, size.y - Top};

    int32_t firstLevel = 0;
    int32_t lastLevel = 0;
    float mostRatio = 0.0f;
    // Sorted by level, so the ratio line runs from left to right whatever order the figures come
    // in. If several figures of one level carry a ratio, the last one is plotted.
    std::map<int32_t, float> ratios;
    for (const LevelFigures& f : figures) {
        // Zero stands for no level seen yet, so level numbers are taken to start at 1. Levels 5, 3
        // and 8 give a first of 5, then 3, then 3.
        firstLevel = firstLevel ? std::min(firstLevel, f.level) : f.level;
        lastLevel = std::max(lastLevel, f.level);
        if (f.shotsOverStrong) {
            ratios[f.level] = *f.shotsOverStrong;
            mostRatio = std::max(mostRatio, *f.shotsOverStrong);
        }
    }
    // Without figures the chart still gets its frame and scales, for level 1 alone.
    if (firstLevel == 0) firstLevel = lastLevel = 1;
    // A whole number, so the top of the scale gets a label, and at least 4: a highest ratio of 2.7
    // gives 4, one of 5.3 gives 6.
    const float ratioTop = std::max(4.0f, std::ceil(mostRatio));
    const float span = static_cast<float>(std::max(1, lastLevel - firstLevel));
    auto x = [&](int32_t level) {
        // A lone level sits in the middle. Otherwise the range is spread evenly, with 20 pixels
        // kept free at each side: in levels 1 to 11, level 6 gets t = 5 / 10 = 0.5.
        const float t = lastLevel == firstLevel ? 0.5f : static_cast<float>(level - firstLevel) / span;
        return low.x + 20.0f + t * (high.x - low.x - 40.0f);
    };
    // With a top of 4, a ratio of 2 lies halfway up, level with a win rate of 50%.
    auto ratioY = [&](float ratio) { return low.y + std::min(ratio, ratioTop) / ratioTop * (high.y - low.y); };
    auto rateY = [&](float rate) { return low.y + rate * (high.y - low.y); };

    // The frame, the grid of the left scale and both scales' numbers.
    draw.Line({low, {high.x, low.y}, high, {low.x, high.y}, low}, Faint, 2.0f, 0);
    // Begins above 0 and stops below the top because the frame already draws those edges. Steps of
    // 0.5 are exact in a float, so the test for whole numbers can compare with zero.
    for (float r = 0.5f; r < ratioTop; r += 0.5f)
        draw.Line({{low.x, ratioY(r)}, {high.x, ratioY(r)}}, std::fmod(r, 1.0f) == 0.0f ? Faint : Color(1, 1, 1, 0.05f),
                  1.5f, 0);
    for (float r = 0.0f; r <= ratioTop; r += 1.0f)
        draw.Label(Format("%.0f", r), {low.x - 12.0f, ratioY(r)}, {60, 30}, {1.0f, 0.5f},
                   engine::TextAnchor::MiddleRight, 22, RatioColour);
    for (int percent = 0; percent <= 100; percent += 25)
        draw.Label(std::to_string(percent) + "%", {high.x + 12.0f, rateY(percent / 100.0f)}, {80, 30}, {0.0f, 0.5f},
                   engine::TextAnchor::MiddleLeft, 22, Ink);
    const int32_t levels = lastLevel - firstLevel + 1;
    const int32_t every = levels <= 20 ? 1 : levels <= 60 ? 5 : 10;
    for (int32_t level = firstLevel; level <= lastLevel; ++level) {
        // The first level is labelled whatever its number, the rest at multiples of the step:
        // levels 1 to 50 show 1, 5, 10 and so on to 50.
        if (level != firstLevel && level % every != 0) continue;
        draw.Label(std::to_string(level), {x(level), low.y - 12.0f}, {60, 28}, {0.5f, 1.0f},
                   engine::TextAnchor::UpperCenter, 20, Ink);
    }
    draw.Label("level", {(low.x + high.x) / 2.0f, 10.0f}, {200, 28}, {0.5f, 0.0f}, engine::TextAnchor::LowerCenter, 22,
               Ink);
    draw.Label("wins", {high.x + 12.0f, high.y + 22.0f}, {80, 30}, {0.0f, 0.5f}, engine::TextAnchor::MiddleLeft, 22,
               Ink);

    // Each strategy's win rate, then the shots ratio over them.
    std::vector<std::pair<std::string, Color>> legend{{"shots allowed / strong median (left)", RatioColour}};
    // The first strategy on top: where two win as often, the one asked for first shows.
    for (size_t i = strategies.size(); i-- > 0;) {
        const Color colour = ColourOf(strategies[i], i);
        std::vector<glm::vec2> points;
        for (const LevelFigures& f : figures)
            if (f.strategy == strategies[i]) points.push_back({x(f.level), rateY(f.WinRate())});
        // A strategy without figures gets no line and no legend entry.
        if (points.empty()) continue;
        // Earlier strategies get higher orders: of three, the first gets 13 and the last 11. They
        // stay below the ratio line while there are fewer than 40.
        const int order = 10 + static_cast<int>(strategies.size() - i);
        if (points.size() > 1) draw.Line(points, colour, 3.0f, order);
        for (glm::vec2 p : points) draw.Dot(p, 9.0f, colour, order);
        // The loop runs backwards, so inserting just after the ratio's entry restores the caller's
        // order: for A and B, B goes in first and A then lands before it.
        legend.insert(legend.begin() + 1, {strategies[i].Name() + " wins", colour});
    }
    std::vector<glm::vec2> ratioPoints;
    for (const auto& [level, ratio] : ratios) ratioPoints.push_back({x(level), ratioY(ratio)});
    // One point makes no line, so a single level shows as a dot only.
    if (ratioPoints.size() > 1) draw.Line(ratioPoints, RatioColour, 5.0f, 50);
    for (glm::vec2 p : ratioPoints) draw.Dot(p, 14.0f, RatioColour, 51);

    draw.Label("The difficulty curve, levels " + std::to_string(firstLevel) + " to " + std::to_string(lastLevel),
               {size.x / 2.0f, size.y - 14.0f}, {size.x - 40.0f, 40.0f}, {0.5f, 1.0f}, engine::TextAnchor::UpperCenter,
               28, Ink, true);
    float legendX = low.x;
    for (const auto& [name, colour] : legend) {
        // About half the font size a character.
        const float width = 10.5f * static_cast<float>(name.size());
        draw.Line({{legendX, size.y - 70.0f}, {legendX + 30.0f, size.y - 70.0f}}, colour, 5.0f, 60);
        draw.Label(name, {legendX + 38.0f, size.y - 70.0f}, {width, 30.0f}, {0.0f, 0.5f},
                   engine::TextAnchor::MiddleLeft, 20, Ink);
        // Steps past the stroke and its gap (38), the name and 30 of space: a name of 10
        // characters is counted as 105 wide and moves the next entry by 173.
        legendX += 38.0f + width + 30.0f;
    }

    // Nothing has been drawn until this frame runs, so it must come after the last object is made
    // and before the screenshot.
    engine.Frame(1.0f / 60.0f);
    graphics.SaveScreenshot(path);
}

}  // namespace playtest

#pragma once
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"

/// The colour identifier a designer gives each bubble of a formation template. It only says which
/// bubbles belong together: each level start maps the level's identifiers to colour assets. On a
/// live bubble it removes itself at the end of the frame it was made in, so the identifier is read
/// (by the level's colouring) in that frame.
class BubbleColorPicker : public engine::Behaviour<BubbleColorPicker> {
public:
    /// The seven named identifiers, in the order designers pick them.
    static constexpr std::array<std::pair<std::string_view, engine::Color>, 7> Colors = {{
        {"Red", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"Blue", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"Green", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"Orange", {1.0f, 0.54f, 0.0f, 1.0f}},
        {"Yellow", {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
        {"Purple", {0.58f, 0.02f, 1.0f, 1.0f}},
        {"Pink", {1.0f, 0.5f, 0.9f, 1.0f}},
    }};

    BubbleColorPicker() = default;
    explicit BubbleColorPicker(engine::Color colorID) : colorID(colorID) {}

    engine::Color ColorID() const { return colorID; }

    /// Designer checks: an identifier left unset becomes the first of the table.
    void OnValidate();
    /// The identifiers a designer may pick for this bubble: those its formation already uses and
    /// the next one of the table, so colours are introduced in table order. None outside a formation.
    std::vector<std::pair<std::string_view, engine::Color>> ColorsAvailable() const;

    void Awake() override;

private:
    engine::Color colorID = engine::Color::Clear();
};

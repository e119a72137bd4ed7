#pragma once
#include <array>
#include <string_view>
#include <utility>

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

    void Awake() override;

private:
    engine::Color colorID = engine::Color::Clear();
};

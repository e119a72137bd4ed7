#pragma once
#include "data/BubbleColorNames.h"
#include "platform/core/Component.h"
#include "platform/render/Color.h"

/// The colour identifier a designer gives each bubble of a formation template. It only says which
/// bubbles belong together: each level start maps the level's identifiers to colour assets. On a
/// live bubble it removes itself at the end of the frame it was made in, so the identifier is read
/// (by the level's colouring) in that frame.
class BubbleColorPicker : public engine::Behaviour<BubbleColorPicker> {
public:
    /// The seven named identifiers, in the order designers pick them.
    static constexpr auto Colors = BUBBLE_COLORS;

    BubbleColorPicker() = default;
    explicit BubbleColorPicker(engine::Color colorID) : colorID(colorID) {}

    engine::Color ColorID() const { return colorID; }


    void Awake() override;

private:
    friend class TemplateChecks;  // the level editor fills an unset identifier
    engine::Color colorID = engine::Color::Clear();
};

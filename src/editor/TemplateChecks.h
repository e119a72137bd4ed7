#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Color.h"

class Bubble;
class BubbleColorPicker;
class BubbleEffects;
class BubbleLiquid;
class BubbleShooter;
class BubbleSplatter;
class MusicManager;

/// The level editor's checks of the templates a designer edits: each fills what a component needs
/// and was left empty, from its own object and its neighbours, and may be run again and again. The
/// game never runs them (it builds its templates complete from assets/).
class TemplateChecks {
public:
    TemplateChecks() = delete;

    /// A bubble always carries its colour picker and its effects.
    static void Validate(Bubble& bubble);
    /// An identifier left unset becomes the first of the table.
    static void Validate(BubbleColorPicker& picker);
    /// The object has its Bubble and Animator, and an empty container is the first child.
    static void Validate(BubbleEffects& effects);
    /// Empty references are filled from this object and its parents.
    static void Validate(BubbleLiquid& liquid);
    /// An empty renderer reference is filled from the children.
    static void Validate(BubbleSplatter& splatter);
    /// An empty music source takes the audio source on the same object.
    static void Validate(MusicManager& music);
    /// The magazine below the shooter when none is set.
    static void Validate(BubbleShooter& shooter);

    /// The identifiers a designer may pick for the picker's bubble: those its formation already
    /// uses and the next one of the table, so colours are introduced in table order. None outside
    /// a formation.
    static std::vector<std::pair<std::string_view, engine::Color>> ColorsAvailable(const BubbleColorPicker& picker);
    /// The same identifier, to the precision a designer's colour field keeps.
    static bool SameColor(const engine::Color& a, const engine::Color& b);
};

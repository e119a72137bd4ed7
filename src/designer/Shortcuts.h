#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "platform/input/KeyCode.h"

/// What a key (or a mouse gesture) does in the editor.
enum class EditorAction {
    Help,
    Play,
    Back,
    Undo,
    Redo,
    Save,
    ToolPaint,
    ToolErase,
    ToolSource,
    ToolStar,
    ToolFill,
    ToolRecolour,
    ToolSelect,
    MirrorLeftRight,
    MirrorUpDown,
    RotateLeft,
    RotateRight,
    Colour,  ///< the digit keys 1 to 7: the palette's colour of that place
    ShowFormations,
    ShowPhases,
    ShowLevels,
    DeleteSelected,
    PanLeft,
    PanRight,
    PanUp,
    PanDown,
    None,  ///< a mouse gesture, listed in the help only
};

/// One line of the editor's key table: the help panel lists every line, and the editor looks its
/// keys up here, so the two cannot disagree.
struct Shortcut {
    engine::KeyCode key = engine::KeyCode::None;
    bool control = false;
    bool shift = false;
    EditorAction action = EditorAction::None;
    std::string_view keys;  ///< as the help shows them
    std::string_view what;

    /// Every shortcut, in the help panel's order.
    static std::span<const Shortcut> All();
    /// The action of `key` with the modifiers as held (a digit 1 to 7 is Colour).
    static std::optional<EditorAction> Find(engine::KeyCode key, bool control, bool shift);
};

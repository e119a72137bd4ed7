/*
 * Holds the editor's key table and answers two questions from it: which lines the help lists, and
 * which action a pressed key stands for. A lookup walks the table from the top and takes the first
 * line whose key, control and shift agree with what is held. Lines with KeyCode::None describe
 * mouse gestures, so a lookup passes over them.
 */
#include "designer/Shortcuts.h"

#include <array>

using engine::KeyCode;
using A = EditorAction;

namespace {

// A letter's KeyCode has the number of its lower-case character, so the table must say
// Letter('b'). Letter('B') would give another number and the line would not match the B key.
constexpr KeyCode Letter(char c) { return static_cast<KeyCode>(c); }

// clang-format off
constexpr std::array SHORTCUTS = {
    Shortcut{KeyCode::F1, false, false, A::Help, "F1", "this help (Esc closes it)"},
    Shortcut{KeyCode::F5, false, false, A::Play, "F5", "play the formation, phase or level being edited (Esc or F5 comes back)"},
    Shortcut{KeyCode::Z, true, false, A::Undo, "Ctrl+Z", "undo"},
    Shortcut{KeyCode::Y, true, false, A::Redo, "Ctrl+Y", "redo"},
    Shortcut{KeyCode::Z, true, true, A::Redo, "Ctrl+Shift+Z", "redo"},
    Shortcut{KeyCode::S, true, false, A::Save, "Ctrl+S", "save (checked by the game's own loader first)"},
    Shortcut{KeyCode::None, false, false, A::None, "left click / drag", "paint with the tool; in a phase: drag a formation"},
    Shortcut{KeyCode::None, false, false, A::None, "right click / drag", "erase bubbles"},
    Shortcut{KeyCode::None, false, false, A::None, "wheel", "scroll the list under the pointer"},
    Shortcut{Letter('b'), false, false, A::ToolPaint, "B", "paint tool"},
    Shortcut{Letter('e'), false, false, A::ToolErase, "E", "eraser"},
    Shortcut{Letter('o'), false, false, A::ToolSource, "O", "source tool: add a source bubble (click one to remove it)"},
    Shortcut{Letter('t'), false, false, A::ToolStar, "T", "move the star"},
    Shortcut{Letter('f'), false, false, A::ToolFill, "F", "fill a region with the colour"},
    Shortcut{Letter('c'), false, false, A::ToolRecolour, "C", "recolour every bubble of the clicked colour"},
    Shortcut{Letter('m'), false, false, A::ToolSelect, "M", "select: drag a box round bubbles"},
    Shortcut{Letter('h'), false, false, A::MirrorLeftRight, "H", "mirror the selection left to right"},
    Shortcut{Letter('v'), false, false, A::MirrorUpDown, "V", "mirror the selection top to bottom"},
    Shortcut{Letter('r'), false, false, A::RotateLeft, "R", "turn the selection 60 degrees anticlockwise"},
    Shortcut{Letter('r'), false, true, A::RotateRight, "Shift+R", "turn the selection 60 degrees clockwise"},
    Shortcut{KeyCode::Alpha1, false, false, A::Colour, "1 to 7", "pick a palette colour"},
    Shortcut{KeyCode::Delete, false, false, A::DeleteSelected, "Delete", "erase the selection; in a phase: remove the chosen formation"},
    Shortcut{KeyCode::Alpha1, true, false, A::ShowFormations, "Ctrl+1", "the formations list"},
    Shortcut{static_cast<KeyCode>('2'), true, false, A::ShowPhases, "Ctrl+2", "the phases list"},
    Shortcut{static_cast<KeyCode>('3'), true, false, A::ShowLevels, "Ctrl+3", "the levels list"},
    Shortcut{KeyCode::LeftArrow, false, false, A::PanLeft, "arrow keys", "move the view"},
    Shortcut{KeyCode::RightArrow, false, false, A::PanRight, "", ""},
    Shortcut{KeyCode::UpArrow, false, false, A::PanUp, "", ""},
    Shortcut{KeyCode::DownArrow, false, false, A::PanDown, "", ""},
    Shortcut{KeyCode::Escape, false, false, A::Back, "Esc", "close the help or a question"},
};
// clang-format on

}  // namespace

// The span views a constant array with static storage, so callers may keep it for as long as the
// program runs.
std::span<const Shortcut> Shortcut::All() { return SHORTCUTS; }

std::optional<EditorAction> Shortcut::Find(KeyCode key, bool control, bool shift) {
    const auto code = static_cast<int32_t>(key);
    // The table has one line for the seven colour keys, so the range is tested here. The 4 key
    // gives Colour, and the caller must work out from the key which colour is meant. With control
    // held the digits go to the table: Ctrl+2 finds ShowPhases, Ctrl+4 finds nothing.
    if (!control && code >= '1' && code <= '7') return A::Colour;
    for (const Shortcut& shortcut : SHORTCUTS) {
        // Control has to match exactly: plain Z does not undo, and Ctrl+B does not choose the
        // paint tool.
        if (shortcut.key == KeyCode::None || shortcut.key != key || shortcut.control != control) continue;
        // Shift matters only where a line says it does (Ctrl+Shift+Z against Ctrl+Z, Shift+R).
        if (shortcut.shift == shift) return shortcut.action;
    }
    // An empty result means the key has no meaning here, which is distinct from
    // EditorAction::None.
    return std::nullopt;
}

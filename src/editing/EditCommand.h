#pragma once
#include <optional>
#include <string>
#include <string_view>

/// One undoable change of a draft, kept by EditHistory. A command holds a reference to the draft it
/// changes: the draft must outlive every command made on it (the editor keeps a draft and its
/// history side by side and drops them together).
class EditCommand {
public:
    virtual ~EditCommand() = default;

    /// What the change is called in the editor's menus ("Paint", "Fill", "Move phase").
    virtual std::string_view Name() const = 0;

    /// Makes the change the first time. Nothing when it was made; else why it was refused ("the
    /// cell (2, 1) lies under a source bubble"), and the draft is untouched.
    virtual std::optional<std::string> Do() = 0;

    /// Puts the draft back exactly as it was before Do; only after Do or Redo.
    virtual void Undo() = 0;

    /// Makes the change again, exactly as Do made it; only after Undo.
    virtual void Redo() = 0;

    /// False for a change that no save would see (the selection).
    virtual bool ChangesFile() const = 0;
};

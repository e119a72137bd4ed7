#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditCommand.h"

/// The undo and redo of one draft. A refused command leaves no step; a new command drops whatever
/// could have been redone.
class EditHistory {
public:
    /// Runs the command and keeps it as one undo step. Nothing when it ran, else why it was refused.
    std::optional<std::string> Do(std::unique_ptr<EditCommand> command);

    /// False when there is nothing to undo (or redo).
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    /// The name of the step Undo (Redo) would take back (make again); empty when there is none.
    std::string_view UndoName() const;
    std::string_view RedoName() const;

    /// Goes up by one at every Do, Undo and Redo: what the editor watches to draw again and to
    /// write the autosave.
    uint64_t ChangeCount() const { return _changes; }

    /// Whether the draft differs from what was last saved: a step that changes the file lies
    /// between the saved point and now (selections do not count).
    bool Unsaved() const;
    /// The draft as it stands now is what the file holds.
    void MarkSaved();

private:
    std::vector<std::unique_ptr<EditCommand>> _steps;
    size_t _done = 0;                          // steps [0, _done) are in effect
    std::optional<size_t> _saved = size_t{0};  // none once the saved point was dropped
    uint64_t _changes = 0;
};

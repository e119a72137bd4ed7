/*
 * Keeps undo and redo as one list of steps with _done as the cursor: the steps before it are in
 * effect, those from it on can be redone, and the saved point is an index into the same list.
 */
#include "editing/EditHistory.h"

#include <algorithm>
#include <utility>

std::optional<std::string> EditHistory::Do(std::unique_ptr<EditCommand> command) {
    if (!command) return std::string("nothing to do");
    if (std::optional<std::string> refused = command->Do()) return refused;
    if (_saved && *_saved > _done) _saved.reset();  // the saved state could only be reached by redo
    // With five steps and _done at 3, steps 3 and 4 go and the new one becomes step 3.
    _steps.resize(_done);
    _steps.push_back(std::move(command));
    _done = _steps.size();
    ++_changes;
    return std::nullopt;
}

bool EditHistory::Undo() {
    if (!CanUndo()) return false;
    _steps[--_done]->Undo();
    ++_changes;
    return true;
}

bool EditHistory::Redo() {
    if (!CanRedo()) return false;
    _steps[_done++]->Redo();
    ++_changes;
    return true;
}

bool EditHistory::CanUndo() const { return _done > 0; }
bool EditHistory::CanRedo() const { return _done < _steps.size(); }

std::string_view EditHistory::UndoName() const { return CanUndo() ? _steps[_done - 1]->Name() : std::string_view(); }
std::string_view EditHistory::RedoName() const { return CanRedo() ? _steps[_done]->Name() : std::string_view(); }

bool EditHistory::Unsaved() const {
    if (!_saved) return true;
    const size_t from = std::min(*_saved, _done);
    const size_t to = std::max(*_saved, _done);
    // Covers both directions, so undoing past a save counts as unsaved too.
    for (size_t i = from; i < to; ++i) {
        if (_steps[i]->ChangesFile()) return true;
    }
    return false;
}

void EditHistory::MarkSaved() { _saved = _done; }

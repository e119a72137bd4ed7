#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "designer/EditorSession.h"
#include "designer/NameDialog.h"
#include "designer/Shortcuts.h"
#include "editing/EditHistory.h"

/// What the editor's panels and gestures ask of the screen that holds them: its own class so a
/// panel is built from the session and these few calls, without reaching into the screen.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    /// Does what a shortcut does (`key` is the key pressed, for the colour keys).
    virtual void Act(EditorAction action, int32_t key) = 0;
    /// Runs a command on the current item's history; says why when it was refused.
    virtual void Run(std::unique_ptr<EditCommand> command) = 0;
    /// The panels are built again at the end of the frame.
    virtual void Changed() = 0;
    virtual void SetMode(EditorMode mode) = 0;
    virtual void Open(const std::string& name) = 0;
    virtual void AskName(NameDialog::Kind kind) = 0;
};

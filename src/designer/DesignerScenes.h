#pragma once
#include <memory>

#include "platform/core/Engine.h"

class EditorSession;

/// The level editor's scenes, registered in this order: "Editor" (0), the editor's screen on
/// `session`, and "Level" (1), the game's own Level scene playing what the editor last asked to
/// play (DraftPlay), with Esc and F5 leading back.
class DesignerScenes {
public:
    DesignerScenes() = delete;
    static void Register(engine::Engine& engine, std::shared_ptr<EditorSession> session);
};

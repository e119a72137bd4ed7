#pragma once
#include <string>
#include <vector>

#include "designer/EditorHost.h"
#include "designer/EditorSession.h"
#include "designer/FormationPanel.h"
#include "designer/LevelPanel.h"
#include "designer/PhasePanel.h"
#include "designer/ProblemsList.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

/// The right edge: what is open, the open view's own part, undo/redo/save/play and the problems; its own
/// class so the screen only chooses where it stands.
class ToolsPanel {
public:
    ToolsPanel(EditorSession& session, EditorHost& host)
        : _session(session),
          _host(host),
          _formation(session, host),
          _phase(session, host),
          _level(session, host),
          _problems(session) {}

    /// Builds the panel down the right edge of `screen`, `width` canvas units wide.
    void Build(engine::Engine& engine, engine::Transform& screen, float width);

private:
    /// What is open and whether it is saved ("formations/ring.json  (unsaved)").
    std::string Title();

    EditorSession& _session;
    EditorHost& _host;
    FormationPanel _formation;
    PhasePanel _phase;
    LevelPanel _level;
    ProblemsList _problems;
};

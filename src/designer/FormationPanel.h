#pragma once
#include <string>
#include <vector>

#include "designer/EditorHost.h"
#include "designer/EditorSession.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

/// The right panel's part for a formation: its counts, the palette, the tools and the selection's moves;
/// its own class because only the formation view has them.
class FormationPanel {
public:
    FormationPanel(EditorSession& session, EditorHost& host) : _session(session), _host(host) {}

    /// Builds the part from `y` down in `panel`; `y` ends below it.
    void Build(engine::Engine& engine, engine::Transform& panel, float& y);

private:
    EditorSession& _session;
    EditorHost& _host;
};

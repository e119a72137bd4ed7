#pragma once
#include <string>
#include <vector>

#include "designer/EditorHost.h"
#include "designer/EditorSession.h"
#include "designer/ItemPicker.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

/// The right panel's part for a level: its shots, its phases in order, the phases to add and the
/// difficulty figures; its own class because only the level view has them.
class LevelPanel {
public:
    LevelPanel(EditorSession& session, EditorHost& host) : _session(session), _host(host), _picker(session, host) {}

    /// Builds the part from `y` down in `panel`; `y` ends below it.
    void Build(engine::Engine& engine, engine::Transform& panel, float& y);

private:
    EditorSession& _session;
    EditorHost& _host;
    ItemPicker _picker;
};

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

/// The right panel's part for a phase: the chosen placement and the formations to add; its own class
/// because only the phase view has them.
class PhasePanel {
public:
    PhasePanel(EditorSession& session, EditorHost& host) : _session(session), _host(host), _picker(session, host) {}

    /// Builds the part from `y` down in `panel`; `y` ends below it.
    void Build(engine::Engine& engine, engine::Transform& panel, float& y);

private:
    EditorSession& _session;
    EditorHost& _host;
    ItemPicker _picker;
};

#pragma once
#include <string>
#include <vector>

#include "designer/EditorHost.h"
#include "designer/EditorSession.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

/// The left edge: the view's tabs, the list of its items a page at a time, and the buttons that make,
/// rename, copy and delete them; its own class as the one place that knows how the list scrolls.
class ListsPanel {
public:
    ListsPanel(EditorSession& session, EditorHost& host) : _session(session), _host(host) {}

    /// Builds the panel down the left edge of `screen`.
    void Build(engine::Engine& engine, engine::Transform& screen);

private:
    EditorSession& _session;
    EditorHost& _host;
};

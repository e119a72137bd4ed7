#pragma once
#include <string>
#include <vector>

#include "designer/EditorSession.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

/// The foot of the right panel: what the last save found, each problem on its file and JSON path and
/// what is wrong; its own class as the one place that fits the messages to the panel.
class ProblemsList {
public:
    explicit ProblemsList(EditorSession& session) : _session(session) {}

    /// Builds the list from `y` down in `panel`, as far as the panel reaches.
    void Build(engine::Engine& engine, engine::Transform& panel, float y);

private:
    EditorSession& _session;
};

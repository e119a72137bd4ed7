#pragma once
#include <string>
#include <vector>

#include <cstddef>
#include <functional>
#include "designer/EditorHost.h"
#include "designer/EditorSession.h"

namespace engine {
class Engine;
class Transform;
}  // namespace engine

/// A page of names as "+ name" buttons two a row, with Earlier and Later when they do not all fit: its own
/// class because the phase and the level panels both pick from a long list this way.
class ItemPicker {
public:
    ItemPicker(EditorSession& session, EditorHost& host) : _session(session), _host(host) {}

    /// `page` of `names` from the session's pickerScroll at `y` in `panel`; `pick` gets the name
    /// pressed; `y` ends below it.
    void Build(engine::Engine& engine, engine::Transform& panel, float& y, const std::vector<std::string>& names,
               size_t page, const std::function<void(const std::string&)>& pick);

private:
    EditorSession& _session;
    EditorHost& _host;
};

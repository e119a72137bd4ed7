#pragma once
#include <functional>
#include <optional>
#include <string>

#include "designer/EditorSession.h"

namespace engine {
class Engine;
class InputSystem;
class Transform;
}  // namespace engine

/// The question that names a new, renamed or copied item, or confirms a delete: its own class
/// because it holds the answer being typed across frames and takes the keys while it is open.
class NameDialog {
public:
    enum class Kind { None, New, Rename, Duplicate, Delete };

    bool open() const { return _kind != Kind::None; }
    /// The question in the way, if any ("New formation name: ").
    const std::string& prompt() const { return _prompt; }

    /// Asks for the name of the item the session's view would make, rename, copy or delete; says
    /// why not when there is no item chosen.
    void Ask(Kind kind, EditorSession& session);
    /// Reads the typed keys into the answer; true or false when Enter or Esc answered it.
    /// `changed` is set when the text changed.
    std::optional<bool> Keys(engine::InputSystem& input, bool& changed);
    /// Closes the question; on `ok` does what it asked in the session's folder.
    void Answer(bool ok, EditorSession& session);
    /// The question's panel in the middle of the screen; `answer` gets what its buttons say.
    void Build(engine::Engine& engine, engine::Transform& screen, float width,
               const std::function<void(bool)>& answer) const;

private:
    Kind _kind = Kind::None;
    std::string _prompt;
    std::string _text;
};

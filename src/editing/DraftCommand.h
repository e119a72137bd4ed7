#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editing/EditCommand.h"

/// A command that keeps the whole draft before and after its change, so Undo and Redo give back
/// exactly the text each side had (drafts are small: a formation of a thousand bubbles is a few
/// tens of kilobytes). `change` works on a copy and answers why it refuses, if it does.
template <class Draft>
class DraftCommand : public EditCommand {
public:
    using Change = std::function<std::optional<std::string>(Draft&)>;

    DraftCommand(Draft& draft, std::string name, Change change, bool changesFile = true)
        : _draft(draft), _name(std::move(name)), _change(std::move(change)), _changesFile(changesFile) {}

    std::string_view Name() const override { return _name; }

    std::optional<std::string> Do() override {
        Draft next = _draft;
        if (std::optional<std::string> refused = _change(next)) return refused;
        _before.emplace(std::move(_draft));
        _draft = next;
        _after.emplace(std::move(next));
        return std::nullopt;
    }

    void Undo() override {
        if (_before) _draft = *_before;
    }

    void Redo() override {
        if (_after) _draft = *_after;
    }

    bool ChangesFile() const override { return _changesFile; }

private:
    Draft& _draft;
    std::string _name;
    Change _change;
    bool _changesFile;
    std::optional<Draft> _before;
    std::optional<Draft> _after;
};

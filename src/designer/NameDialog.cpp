/*
 * Carries a question from the asking to the deed. Ask sets the kind, the prompt and the first
 * text, and a kind other than None is what makes the dialog open. Keys edits the text and Build
 * draws it; both can yield the yes or no that Answer takes. Answer closes the dialog, then works
 * on the session's folder and moves the session's choice to the new name.
 */
#include "designer/NameDialog.h"

#include "designer/EditorLayout.h"
#include "designer/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"

using namespace engine;
namespace L = EditorLayout;

namespace {

/// The character a key types into a name, or 0: names hold a-z, 0-9, '_' and '/'; the minus key
/// types the underscore, which needs Shift on most keyboards.
char NameCharacter(int32_t key) {
    // Key codes are compared with characters directly, so a letter must come as its lower-case
    // code; an upper-case one gives 0.
    if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') || key == '/' || key == '_') return char(key);
    if (key == '-') return '_';
    return 0;
}

}  // namespace

std::optional<bool> NameDialog::Keys(InputSystem& input, bool& changed) {
    for (const int32_t key : input.keysDownInOrder()) {
        // The first Enter or Esc ends the reading: letters before it in this frame are already in
        // the text, keys after it are dropped.
        if (key == static_cast<int32_t>(KeyCode::Escape)) return false;
        if (key == static_cast<int32_t>(KeyCode::Return)) return true;
        // A delete has no text to edit, yet Enter and Esc above still answer it.
        if (_kind == Kind::Delete) continue;
        if (key == static_cast<int32_t>(KeyCode::Backspace)) {
            if (!_text.empty()) _text.pop_back();
        } else if (const char c = NameCharacter(key)) {
            _text += c;
        } else {
            continue;
        }
        // Never cleared here, so the caller must start it at false.
        changed = true;
    }
    return std::nullopt;
}

void NameDialog::Ask(Kind kind, EditorSession& s) {
    const bool formations = s.mode == EditorMode::Formations;
    const std::string current = formations ? s.formation : s.phase;
    const std::string noun = formations ? "formation" : "phase";
    // Returns before _kind is set, so a refused question does not open the dialog.
    if (kind != Kind::New && current.empty()) {
        s.Say("Choose a " + noun + " in the list first", true);
        return;
    }
    _kind = kind;
    switch (kind) {
        case Kind::New: _prompt = "New " + noun + ", named:"; break;
        case Kind::Rename: _prompt = "Rename " + current + " (and every file using it) to:"; break;
        case Kind::Duplicate: _prompt = "Copy " + current + " as:"; break;
        case Kind::Delete: _prompt = "Delete " + current + "? This removes its file."; break;
        case Kind::None: break;
    }
    // Rename and Duplicate start from the present name, ready to be altered.
    _text = kind == Kind::New || kind == Kind::Delete ? "" : current;
}

void NameDialog::Answer(bool ok, EditorSession& s) {
    // Copied out before the reset below wipes them. Resetting that early means every later return
    // leaves the dialog closed.
    const Kind kind = _kind;
    const std::string text = _text;
    *this = {};
    if (!ok) return;
    const bool formations = s.mode == EditorMode::Formations;
    const AssetKind assetKind = formations ? AssetKind::Formation : AssetKind::Phase;
    // A reference into the session. Except for New it must keep the old name until the last line,
    // since the folder calls, Close and the delete message read it.
    std::string& current = formations ? s.formation : s.phase;
    AssetFolder& folder = s.folder();
    SaveResult result;
    switch (kind) {
        case Kind::New: {
            if (const std::optional<std::string> why = folder.CanCreate(assetKind, text)) {
                s.Say("Cannot make " + text + ": " + *why, true);
                return;
            }
            // A new file is a draft until its first save: a formation needs a bubble or so before
            // the loader takes it, a phase a placement.
            s.Close(assetKind, text);
            if (formations) {
                current = text;
                s.Say("New formation " + text + ": paint it, then save (Ctrl+S)");
                s.SeedNew(FormationDraft::Empty(text));
                // A formation is offered its colours in order: a new one the first only.
                s.colour = 0;
            } else {
                current = text;
                s.Say("New phase " + text + ": add formations from the list, then save (Ctrl+S)");
                s.SeedNew(PhaseDraft::Empty(text));
            }
            // New fills in no SaveResult, so it must not go on to the handling below.
            return;
        }
        case Kind::Rename: result = folder.Rename(assetKind, current, text); break;
        case Kind::Duplicate: result = folder.Duplicate(assetKind, current, text); break;
        case Kind::Delete: result = folder.Delete(assetKind, current); break;
        case Kind::None: return;
    }
    // Replaced on success too, so the problems of an earlier try do not linger.
    s.lastProblems = result.problems;
    // On failure the choice and the open documents stay as they were. A refusal's own words win
    // over the count of problems.
    if (!result.saved) {
        s.Say("Not done: " + (result.refused.empty()
                                  ? UiKit::Counted(result.problems.size(), "problem") + " (see the list)"
                                  : result.refused),
              true);
        return;
    }
    // Files that referred to the old name were rewritten: read them again when next shown.
    s.Close(assetKind, current);
    // Both phases and levels are dropped, whichever kind was renamed.
    if (kind == Kind::Rename) {
        for (const std::string& phase : folder.Phases()) s.Close(AssetKind::Phase, phase);
        s.Close(AssetKind::Levels, "Levels");
    }
    s.Say(kind == Kind::Delete ? "Deleted " + current : "Done: " + text);
    current = kind == Kind::Delete ? std::string() : text;
}

void NameDialog::Build(Engine& engine, Transform& screen, float width, const std::function<void(bool)>& answer) const {
    const glm::vec2 size(1400.0f, 420.0f);
    // Centred: a screen 2400 wide puts the left edge at (2400 - 1400) / 2 = 500.
    const glm::vec2 at((width - size.x) * 0.5f, (L::CANVAS_HEIGHT - size.y) * 0.5f);
    SceneObject& panel = UiKit::Panel(engine, screen, at, size, Color::FromHex(0x0b1026, 0.98f));
    panel.name = "Question";
    UiKit::Label(engine, panel.transform(), _prompt, {40.0f, 30.0f}, {size.x - 80.0f, 70.0f}, 38.0f);
    if (_kind != Kind::Delete) {
        UiKit::Panel(engine, panel.transform(), {40.0f, 120.0f}, {size.x - 80.0f, 90.0f}, Color::FromHex(0x26345c));
        // The trailing underscore acts as a cursor and is not part of _text.
        UiKit::Label(engine, panel.transform(), _text + "_", {60.0f, 120.0f}, {size.x - 120.0f, 90.0f}, 42.0f);
        UiKit::Label(engine, panel.transform(), "a-z, 0-9, _ and / for a subfolder; Enter to confirm, Esc to cancel",
                     {40.0f, 220.0f}, {size.x - 80.0f, 50.0f}, 28.0f, UiKit::DIM_TEXT);
    }
    // The capture copies `answer`, so the button can still call it after Build has returned.
    UiKit::Button(engine, panel.transform(), _kind == Kind::Delete ? "Delete" : "OK",
                  {size.x - 600.0f, size.y - 120.0f}, {260.0f, 80.0f}, [answer] { answer(true); });
    UiKit::Button(engine, panel.transform(), "Cancel", {size.x - 300.0f, size.y - 120.0f}, {260.0f, 80.0f},
                  [answer] { answer(false); });
}

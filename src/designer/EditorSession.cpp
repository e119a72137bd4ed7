/*
 * Keeps one open document per formation and phase and one for the level catalogue, and carries
 * each between disk and draft. OpenDocument fills a document's slot on first use, from the file or
 * a newer autosave, and later calls return that same document, so edits and undo history survive a
 * change of mode. SaveCurrent picks the document by the mode and the open item's name;
 * SaveDocument then updates the history, the recovered flag and the autosave count together,
 * because Unsaved and AutosaveChanged read them. Outcomes are reported through Say and
 * lastProblems.
 */
#include "designer/EditorSession.h"

#include "data/AssetLoader.h"
#include "data/BubbleColorNames.h"
#include "data/GameAssets.h"
#include "platform/render/Material.h"

namespace {

// Joins the errors into one status line and leaves warnings out, since they do not stop a file
// from opening. Errors A and B give "A; B"; warnings alone give an empty string.
std::string Describe(const std::vector<AssetProblem>& problems) {
    std::string text;
    for (const AssetProblem& problem : problems) {
        if (problem.warning) continue;
        if (!text.empty()) text += "; ";
        text += problem.ToString();
    }
    return text;
}

// `slot` is the session's own place for the document and is filled only after a read without
// errors. A failed open leaves it null, so the next call reads the file again, and loops over the
// maps must skip null entries. `open` reads the file; `fromJson` parses the autosave's text.
template <class Doc, class Open, class FromJson>
Doc* OpenDocument(EditorSession& session, AssetKind kind, const std::string& name, std::unique_ptr<Doc>& slot,
                  Open open, FromJson fromJson) {
    if (slot) return slot.get();
    AssetFolder& folder = session.folder();
    std::vector<AssetProblem> problems;
    auto draft = open(problems);
    if (AssetLoader::ErrorCount(problems) > 0) {
        session.Say("Cannot open " + AssetFolder::RelativePath(kind, name) + ": " + Describe(problems), true);
        return nullptr;
    }
    // The draft reaches its final place on the heap before the history holds any command, so
    // references taken by later commands stay valid. The 0 is the change count last autosaved.
    slot = std::make_unique<Doc>(Doc{std::move(draft), {}, {}, 0, false});
    if (folder.HasNewerAutosave(kind, name)) {
        if (const std::optional<std::string> text = folder.RecoverAutosave(kind, name)) {
            std::vector<AssetProblem> autosaveProblems;
            auto recovered = fromJson(*text, autosaveProblems);
            // An autosave with errors is passed over without a message, and the draft read from
            // the file stays.
            if (AssetLoader::ErrorCount(autosaveProblems) == 0) {
                slot->draft = std::move(recovered);
                // The history holds no command for the recovered changes, so this flag is what
                // makes Unsaved report them.
                slot->recovered = true;
                session.Say("Took the unsaved changes of " + AssetFolder::RelativePath(kind, name) +
                            " back from its autosave: save to keep them");
            }
        }
    }
    return slot.get();
}

}  // namespace

EditorSession::EditorSession(const std::string& folder) : _folder(folder) {
    GameAssets assets;
    const std::vector<AssetProblem> problems = AssetLoader::Load(folder, assets);
    // Each colour and its name are added in the same step, so one index fits both lists.
    for (const BubbleColorAsset& colour : assets.bubbleSet) {
        engine::Material material;
        material.color = colour.color;
        material.gloss = colour.gloss;
        _palette.push_back(std::make_shared<const BubbleData>(material, colour.splatterColor,
                                                              engine::Ref<engine::SceneObject>(), colour.symbol));
        _paletteNames.push_back(colour.name);
    }
    // _paletteNames stays empty on this path, which is why PaletteName then returns an empty
    // string.
    if (_palette.empty()) {
        for (const auto& [name, colour] : BUBBLE_COLORS) {
            engine::Material material;
            material.color = colour;
            _palette.push_back(
                std::make_shared<const BubbleData>(material, colour, engine::Ref<engine::SceneObject>()));
        }
    }
    // Warnings alone leave the status and the problems list untouched.
    if (AssetLoader::ErrorCount(problems) > 0) {
        lastProblems = problems;
        Say("The folder has " + std::to_string(AssetLoader::ErrorCount(problems)) +
                " problems (see the list); a save shows those of the file saved",
            true);
    }
}

engine::Color EditorSession::PaletteColor(int index) const {
    if (_palette.empty() || index < 0) return engine::Color::White();
    // Wraps when the set is short: with 5 colours, index 6 gives colour 1. The check above also
    // keeps the modulo from dividing by zero.
    return _palette[static_cast<size_t>(index) % _palette.size()]->Material().color;
}

std::string EditorSession::PaletteName(int index) const {
    if (_paletteNames.empty() || index < 0) return "";
    return _paletteNames[static_cast<size_t>(index) % _paletteNames.size()];
}

EditorSession::FormationDoc* EditorSession::Formation(const std::string& name) {
    // Returns before `_formations[name]`, which would add an entry under the empty name.
    if (name.empty()) return nullptr;
    return OpenDocument(
        *this, AssetKind::Formation, name, _formations[name],
        [&](std::vector<AssetProblem>& problems) { return _folder.OpenFormation(name, problems); },
        [&](const std::string& text, std::vector<AssetProblem>& problems) {
            return FormationDraft::FromJson(text, name, AssetFolder::RelativePath(AssetKind::Formation, name),
                                            problems);
        });
}

EditorSession::PhaseDoc* EditorSession::Phase(const std::string& name) {
    if (name.empty()) return nullptr;
    return OpenDocument(
        *this, AssetKind::Phase, name, _phases[name],
        [&](std::vector<AssetProblem>& problems) { return _folder.OpenPhase(name, problems); },
        [&](const std::string& text, std::vector<AssetProblem>& problems) {
            return PhaseDraft::FromJson(text, name, AssetFolder::RelativePath(AssetKind::Phase, name), problems);
        });
}

// There is a single catalogue, so it has one slot instead of a map and goes by the fixed name
// "Levels".
EditorSession::LevelsDoc* EditorSession::Levels() {
    return OpenDocument(
        *this, AssetKind::Levels, "Levels", _levels,
        [&](std::vector<AssetProblem>& problems) { return _folder.OpenLevels(problems); },
        [&](const std::string& text, std::vector<AssetProblem>& problems) {
            return LevelCatalogueDraft::FromJson(text, AssetFolder::RelativePath(AssetKind::Levels, "Levels"),
                                                 problems);
        });
}

EditorSession::FormationDoc* EditorSession::CurrentFormation() {
    // `formation` keeps its value while another mode is shown, so the mode has to be checked as
    // well as the name.
    return mode == EditorMode::Formations ? Formation(formation) : nullptr;
}

EditorSession::PhaseDoc* EditorSession::CurrentPhase() { return mode == EditorMode::Phases ? Phase(phase) : nullptr; }

// Replaces any document already open under the same name, together with its undo history; pointers
// to the old one become invalid.
void EditorSession::SeedNew(FormationDraft draft) {
    // Copied first, because the draft is moved from on the next line and its name could no longer
    // serve as the key.
    const std::string name = draft.name;
    _formations[name] = std::make_unique<FormationDoc>(FormationDoc{std::move(draft), {}, {}, 0, true});
}

void EditorSession::SeedNew(PhaseDraft draft) {
    const std::string name = draft.name;
    // The final true sets `recovered`, so the new phase counts as unsaved although its history is
    // empty.
    _phases[name] = std::make_unique<PhaseDoc>(PhaseDoc{std::move(draft), {}, {}, 0, true});
}

// Destroys the draft and its undo history, so pointers from Formation, Phase, Levels or
// CurrentHistory must not be used afterwards. The next request for the name reads the disk again.
void EditorSession::Close(AssetKind kind, const std::string& name) {
    if (kind == AssetKind::Formation) _formations.erase(name);
    if (kind == AssetKind::Phase) _phases.erase(name);
    if (kind == AssetKind::Levels) _levels.reset();
}

std::vector<std::string> EditorSession::ListNames() {
    switch (mode) {
        case EditorMode::Formations: return _folder.Formations();
        case EditorMode::Phases: return _folder.Phases();
        case EditorMode::Levels: {
            std::vector<std::string> names;
            // Listing the levels opens the catalogue if it is not open yet. When it cannot be read
            // the list is empty and the status gives the reason.
            if (LevelsDoc* levels = Levels())
                for (size_t i = 0; i < levels->draft.LevelCount(); ++i)
                    names.push_back("LEVEL " + std::to_string(i + 1));
            return names;
        }
    }
    return {};
}

// Points into the open document, so it is valid only until that document is closed or replaced.
// The call may itself read the file, as the document is opened on demand.
EditHistory* EditorSession::CurrentHistory() {
    switch (mode) {
        case EditorMode::Formations:
            if (FormationDoc* doc = CurrentFormation()) return &doc->history;
            break;
        case EditorMode::Phases:
            if (PhaseDoc* doc = CurrentPhase()) return &doc->history;
            break;
        case EditorMode::Levels:
            if (LevelsDoc* doc = Levels()) return &doc->history;
            break;
    }
    return nullptr;
}

namespace {

template <class Doc>
bool SaveDocument(EditorSession& session, Doc& doc, AssetKind kind, const std::string& name) {
    const SaveResult result = session.folder().Save(doc.draft);
    const std::string relative = AssetFolder::RelativePath(kind, name);
    // Both lists are set whether or not the save succeeds, so problems from an earlier save do not
    // linger. The session keeps the problems of every file, the document only its own.
    session.lastProblems = result.problems;
    doc.problems = result.ProblemsOf(session.folder().FileName(kind, name));
    if (result.saved) {
        doc.history.MarkSaved();
        doc.recovered = false;
        // The file now holds these changes, so the next AutosaveChanged finds equal counts and
        // writes nothing.
        doc.autosaved = doc.history.ChangeCount();
        const size_t warnings = result.problems.size();
        session.Say("Saved " + relative +
                    (warnings > 0 ? " (" + std::to_string(warnings) + " warnings in the list)" : std::string()));
        return true;
    }
    const size_t errors = AssetLoader::ErrorCount(result.problems);
    // A save can be turned down without any loader error; the reason is then in `refused`.
    if (errors == 0) {
        session.Say("Not saved: " + result.refused, true);
    } else {
        session.Say("Not saved: the game's loader finds " + std::to_string(errors) + " problem" +
                        (errors == 1 ? "" : "s") + " with it (in red, and in the list)",
                    true);
    }
    return false;
}

}  // namespace

// Falls through to the message below when nothing is open in the mode, and also when the item
// could not be opened.
bool EditorSession::SaveCurrent() {
    switch (mode) {
        case EditorMode::Formations:
            if (FormationDoc* doc = CurrentFormation())
                return SaveDocument(*this, *doc, AssetKind::Formation, formation);
            break;
        case EditorMode::Phases:
            if (PhaseDoc* doc = CurrentPhase()) return SaveDocument(*this, *doc, AssetKind::Phase, phase);
            break;
        case EditorMode::Levels:
            if (LevelsDoc* doc = Levels()) return SaveDocument(*this, *doc, AssetKind::Levels, "Levels");
            break;
    }
    Say("Nothing to save: open a formation, phase or level first", true);
    return false;
}

void EditorSession::AutosaveChanged() {
    // Generic, so one body serves the three document types.
    auto autosave = [this](auto& doc) {
        if (doc.history.ChangeCount() == doc.autosaved) return;
        // Recorded before the write: with 7 changes against 5 autosaved, 7 is stored at once. A
        // failed write is therefore reported once and not repeated on each call until the count
        // moves again.
        doc.autosaved = doc.history.ChangeCount();
        if (!doc.Unsaved()) return;  // undone back to the saved file: nothing to keep
        if (const std::optional<std::string> failed = _folder.Autosave(doc.draft))
            Say("The autosave could not be written: " + *failed, true);
    };
    for (auto& [name, doc] : _formations)
        if (doc) autosave(*doc);
    for (auto& [name, doc] : _phases)
        if (doc) autosave(*doc);
    if (_levels) autosave(*_levels);
}

// Null entries are names whose file failed to open; they have nothing to save.
bool EditorSession::AnyUnsaved() const {
    for (const auto& [name, doc] : _formations)
        if (doc && doc->Unsaved()) return true;
    for (const auto& [name, doc] : _phases)
        if (doc && doc->Unsaved()) return true;
    return _levels && _levels->Unsaved();
}

// Includes open documents without changes too. Files that were not opened are absent from the map.
std::map<std::string, std::optional<std::string>> EditorSession::StagedDrafts() const {
    std::map<std::string, std::optional<std::string>> staged;
    for (const auto& [name, doc] : _formations)
        if (doc) staged[AssetFolder::RelativePath(AssetKind::Formation, name)] = doc->draft.ToJson();
    for (const auto& [name, doc] : _phases)
        if (doc) staged[AssetFolder::RelativePath(AssetKind::Phase, name)] = doc->draft.ToJson();
    if (_levels) staged[AssetFolder::RelativePath(AssetKind::Levels, "Levels")] = _levels->draft.ToJson();
    return staged;
}

std::optional<FormationAsset> EditorSession::PlacedAsset(const PhaseDraft::Placement& placement) {
    // A formation held inside the placement wins over a named one; a placement with neither shows
    // nothing.
    if (placement.inlineFormation) return placement.inlineFormation->ToAsset();
    if (!placement.formation) return std::nullopt;
    // Copied before the call, because a failed open overwrites both through Say.
    const std::string keepStatus = status;
    const bool keepProblem = statusIsProblem;
    FormationDoc* doc = Formation(*placement.formation);
    if (!doc) {
        // The phase shows the rest; its save names the formation that is missing or broken.
        Say(keepStatus, keepProblem);
        return std::nullopt;
    }
    return doc->draft.ToAsset();
}

#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/AssetProblem.h"
#include "data/BubbleData.h"
#include "editing/AssetFolder.h"
#include "editing/EditHistory.h"
#include "editing/FormationDraft.h"
#include "editing/LevelCatalogueDraft.h"
#include "editing/PhaseDraft.h"
#include "platform/render/Color.h"

/// Which of the three lists the editor shows, and so which view is open.
enum class EditorMode { Formations, Phases, Levels };

/// What a left click does in the formation view.
enum class FormationTool { Paint, Erase, Source, Star, Fill, Recolour, Select };

/// A file being edited: its draft, the undo history beside it (the history's commands hold the
/// draft by reference, so a document never moves: it lives behind a unique_ptr), and what the last
/// save said about it.
template <class Draft>
struct EditorDocument {
    Draft draft;
    EditHistory history;
    std::vector<AssetProblem> problems;  // the last save's, of this file
    /// How far the autosave has caught up with the history.
    uint64_t autosaved = 0;
    /// Differs from the file whatever the history says: taken from an autosave newer than the file,
    /// or a new item never saved yet. Cleared by a save.
    bool recovered = false;

    bool Unsaved() const { return recovered || history.Unsaved(); }
};

/// Everything the editor is in the middle of, kept outside the scenes so that playing a draft and
/// coming back finds the same item, view, selection and undo history. Owned by the program for the
/// whole editing session.
class EditorSession {
public:
    using FormationDoc = EditorDocument<FormationDraft>;
    using PhaseDoc = EditorDocument<PhaseDraft>;
    using LevelsDoc = EditorDocument<LevelCatalogueDraft>;

    /// Opens the asset folder `folder` (the one `--assets DIR` names). The palette is the folder's
    /// bubble set as the game loads it; when that does not load, the colour identifiers' own
    /// colours, and `status` says why.
    explicit EditorSession(const std::string& folder);

    AssetFolder& folder() { return _folder; }
    const AssetFolder& folder() const { return _folder; }

    /// The colour identifier `index` is drawn in the bubble set's colour of the same place (a level
    /// gives its identifiers colours from the set at random, so any mapping is one the player may see).
    const std::vector<std::shared_ptr<const BubbleData>>& palette() const { return _palette; }
    engine::Color PaletteColor(int index) const;
    /// The name bubbles/BubbleSet.json gives colour `index` ("Amber" for the files' "Blue"), or ""
    /// when the folder's set could not be read.
    std::string PaletteName(int index) const;

    /// The open document of a file, read on first use; null when the file cannot be read (then
    /// `status` says why). An autosave newer than the file is taken in its place, with a note.
    FormationDoc* Formation(const std::string& name);
    PhaseDoc* Phase(const std::string& name);
    LevelsDoc* Levels();
    /// The document of the item being edited in the current mode, or null.
    FormationDoc* CurrentFormation();
    PhaseDoc* CurrentPhase();

    /// A new item, not yet on disk: its document, unsaved until its first save.
    void SeedNew(FormationDraft draft);
    void SeedNew(PhaseDraft draft);

    /// Forgets the document of a file (after a rename or delete made it stale).
    void Close(AssetKind kind, const std::string& name);

    /// The names the current mode's list shows ("LEVEL 3" for the levels).
    std::vector<std::string> ListNames();

    /// Saves the current item through the folder's checks; true when written. `status` and the
    /// document's problems say what happened.
    bool SaveCurrent();
    /// Writes the autosave of every document that changed since its last one.
    void AutosaveChanged();
    /// Every open document's text by its path in the folder, for a load with the drafts in place.
    std::map<std::string, std::optional<std::string>> StagedDrafts() const;
    /// Whether any open document has changes not saved.
    bool AnyUnsaved() const;
    /// The current item's history, or null.
    EditHistory* CurrentHistory();

    // What is being edited, and how.
    EditorMode mode = EditorMode::Formations;
    std::string formation;        ///< open in the formation view (empty: none)
    std::string phase;            ///< open in the phase view
    std::optional<size_t> level;  ///< open in the level view (0 is LEVEL 1)
    FormationTool tool = FormationTool::Paint;
    int colour = 0;
    bool helpOpen = false;
    /// The placement chosen in the phase view.
    std::optional<size_t> placement;
    /// Where the view looks, in world units from the item's origin.
    glm::vec2 pan{0.0f, 0.0f};
    /// The level whose difficulty figures are shown, if any.
    std::optional<size_t> figuresShown;
    /// The first row of the list shown.
    size_t listScroll = 0;
    /// The first entry shown of the right panel's picker ("Add a formation", "Add a phase").
    size_t pickerScroll = 0;
    /// The last thing the editor has to say: a refusal, a save's outcome.
    std::string status;
    bool statusIsProblem = false;
    /// Every problem the last save met, in every file (errors and warnings), for the problems list.
    std::vector<AssetProblem> lastProblems;

    /// The formation a phase's placement shows (its own or the named file's), or none when the named
    /// one is missing or broken; reading it leaves what the editor last said as it was.
    std::optional<FormationAsset> PlacedAsset(const PhaseDraft::Placement& placement);

    void Say(std::string message, bool problem = false) {
        status = std::move(message);
        statusIsProblem = problem;
    }

private:
    AssetFolder _folder;
    std::vector<std::shared_ptr<const BubbleData>> _palette;
    std::vector<std::string> _paletteNames;
    std::map<std::string, std::unique_ptr<FormationDoc>> _formations;
    std::map<std::string, std::unique_ptr<PhaseDoc>> _phases;
    std::unique_ptr<LevelsDoc> _levels;
};

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AssetProblem.h"
#include "editing/FormationDraft.h"
#include "editing/LevelCatalogueDraft.h"
#include "editing/PhaseDraft.h"

/// The three kinds of file the editor writes.
enum class AssetKind { Formation, Phase, Levels };

/// What a save (or a rename, duplicate or delete) came to.
struct SaveResult {
    bool saved = false;
    /// Why nothing was written, when that is not about the files' content: a bad name, a file in
    /// the way, a write that failed (the old files are then whole).
    std::string refused;
    /// The loader's problems with the change in place (warnings too), each with its file as the
    /// loader names it (the folder joined with the path) and its JSON pointer.
    std::vector<AssetProblem> problems;

    /// The problems of one file, named as AssetFolder::FileName names it.
    std::vector<AssetProblem> ProblemsOf(const std::string& file) const;
};

/// The asset folder the editor works on (the one `--assets DIR` names). Every write goes through
/// here: the new text is staged, the game's own loader (data/AssetLoader) reads the whole folder
/// with it in place, and only when that finds no new problem that is not a warning is the file
/// written, atomically (a temp file beside it, synced, renamed), so the game never meets a file
/// the editor broke. Nothing is ever written outside the folder: names are checked, and so is
/// where they lead once symbolic links are followed.
class AssetFolder {
public:
    /// Opens `folder` (not checked until used) and removes the temp files a crash mid-save left in
    /// formations/, phases/ and levels/ (the old files beside them are whole).
    explicit AssetFolder(std::string folder);

    const std::string& path() const { return _folder; }

    /// The names as the files refer to each other ("ring", "caves/ring"), sorted.
    std::vector<std::string> Formations() const;
    std::vector<std::string> Phases() const;
    /// The catalogue's levels are edited in one draft: see OpenLevels.

    /// Nothing when `name` may name a file of `kind`: only a-z, 0-9, '_' and '/' between parts (no
    /// empty part, no "..", not absolute), and where it leads stays inside the folder even through
    /// symbolic links. Else why not.
    std::optional<std::string> CheckName(AssetKind kind, std::string_view name) const;

    /// "formations/ring.json", "phases/halo.json", "levels/Levels.json".
    static std::string RelativePath(AssetKind kind, std::string_view name);
    /// Where the autosave of that file goes: beside it, hidden and not ending in ".json", so the
    /// loader never reads it ("formations/.ring.json.autosave").
    static std::string AutosavePath(AssetKind kind, std::string_view name);

    /// A file's name as the loader's problems give it: the folder joined with RelativePath.
    std::string FileName(AssetKind kind, std::string_view name) const;

    /// The draft of a file; `problems` says what kept it from reading (it is then empty).
    FormationDraft OpenFormation(const std::string& name, std::vector<AssetProblem>& problems) const;
    PhaseDraft OpenPhase(const std::string& name, std::vector<AssetProblem>& problems) const;
    LevelCatalogueDraft OpenLevels(std::vector<AssetProblem>& problems) const;

    /// Nothing when a new file of `kind` may be made under `name` (a good name, no file there yet).
    std::optional<std::string> CanCreate(AssetKind kind, std::string_view name) const;

    /// Writes the draft's file as described above and removes its autosave.
    SaveResult Save(const FormationDraft& draft);
    SaveResult Save(const PhaseDraft& draft);
    SaveResult Save(const LevelCatalogueDraft& draft);

    /// The files that refer to a formation or phase, as "phases/halo.json /formations/0" (the file
    /// and the pointer of the reference), in file order.
    std::vector<std::string> ReferencesTo(AssetKind kind, const std::string& name) const;

    /// Renames a formation or phase and every reference to it (the phases placing it, the levels
    /// playing it). Refused, naming the reason, when the new name is taken or bad, or a file that
    /// refers to it cannot be read to rewrite. The new file and the rewritten ones are written
    /// first and the old file removed last, so a crash on the way leaves a folder that loads. An
    /// autosave of the old name moves to the new one.
    SaveResult Rename(AssetKind kind, const std::string& from, const std::string& to);
    /// A copy of a formation or phase under a new name; nothing refers to it yet.
    SaveResult Duplicate(AssetKind kind, const std::string& from, const std::string& to);
    /// Removes a formation or phase; refused while something refers to it, naming who.
    SaveResult Delete(AssetKind kind, const std::string& name);

    /// Writes the draft's text to its autosave (after every action), not through the loader: an
    /// autosave may hold a half-made formation. Nothing when written, else why not.
    std::optional<std::string> Autosave(const FormationDraft& draft);
    std::optional<std::string> Autosave(const PhaseDraft& draft);
    std::optional<std::string> Autosave(const LevelCatalogueDraft& draft);
    /// Whether the file has an autosave written after the file itself (a crash lost the save).
    bool HasNewerAutosave(AssetKind kind, const std::string& name) const;
    /// The autosave's text, for the kind's FromJson; none when there is none.
    std::optional<std::string> RecoverAutosave(AssetKind kind, const std::string& name) const;
    /// Drops the autosave (the designer chose the file as saved).
    void DiscardAutosave(AssetKind kind, const std::string& name);

private:
    /// One file to write (its text) or remove (none), by path in the folder.
    struct Step {
        std::string relative;
        std::optional<std::string> text;
    };
    /// Checks the steps together through the loader and, when they pass, carries them out in order.
    SaveResult Apply(const std::vector<Step>& steps) const;
    std::optional<std::string> ReadRelative(const std::string& relative, AssetKind kind) const;
    std::string Full(const std::string& relative) const;

    std::string _folder;
};

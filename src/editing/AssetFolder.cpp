/*
 * Reads and changes the JSON files of one asset folder: formations, phases and a single level
 * catalogue. Saving, renaming, duplicating and deleting all become a list of steps for Apply,
 * which has the game's loader check the folder as it would be afterwards and only then touches the
 * disk. Autosaves go round that check into files of their own beside the real ones, and are
 * discarded once a save succeeds. Functions that return an optional string return the reason for a
 * refusal, so an empty result means success.
 */
#include "editing/AssetFolder.h"

#include <algorithm>
#include <set>
#include <utility>

#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "platform/storage/AssetFiles.h"
#include "platform/storage/AssetFolder.h"

namespace {

const char* KindFolder(AssetKind kind) {
    switch (kind) {
        case AssetKind::Formation: return "formations";
        case AssetKind::Phase: return "phases";
        case AssetKind::Levels: return "levels";
    }
    return "";
}

const char* KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Formation: return "formation";
        case AssetKind::Phase: return "phase";
        case AssetKind::Levels: return "level catalogue";
    }
    return "";
}

// Reads through the folder are held to the loader's own size limits, and an autosave has the same
// limit as the file it belongs to.
size_t MaxBytes(AssetKind kind) {
    switch (kind) {
        case AssetKind::Formation: return AssetLoader::MAX_FORMATION_BYTES;
        case AssetKind::Phase: return AssetLoader::MAX_PHASE_BYTES;
        case AssetKind::Levels: return AssetLoader::MAX_LEVELS_BYTES;
    }
    return 0;
}

// Used for messages and also to search raw JSON for a name. Nothing is escaped, which suits names
// that pass CheckName: they hold no quotes or backslashes.
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

bool SameProblem(const AssetProblem& a, const AssetProblem& b) {
    // The JSON path counts too, so a known problem that moves to another index is taken for a new
    // one.
    return a.file == b.file && a.pointer == b.pointer && a.message == b.message && a.warning == b.warning;
}

/// The temp file AtomicFile leaves beside a target when a crash stops a save before its rename.
bool IsStaleTemp(const std::string& path) {
    return path.find(".json.tmp-") != std::string::npos || path.find(".autosave.tmp-") != std::string::npos;
}

}  // namespace

std::vector<AssetProblem> SaveResult::ProblemsOf(const std::string& file) const {
    std::vector<AssetProblem> found;
    // The file must be spelled as the loader reports it, with the folder in front, the form
    // FileName returns. The order of the problems is kept.
    std::copy_if(problems.begin(), problems.end(), std::back_inserter(found),
                 [&](const AssetProblem& problem) { return problem.file == file; });
    return found;
}

AssetFolder::AssetFolder(std::string folder) : _folder(std::move(folder)) {
    // Problems name files as the loader joins them; the folder is kept in the loader's form.
    if (_folder.empty()) _folder = ".";
    while (_folder.size() > 1 && _folder.back() == '/') _folder.pop_back();
    // Opening a folder already changes the disk: temp files left in the three subfolders are
    // removed, and a failure to remove one is not reported.
    for (const AssetKind kind : {AssetKind::Formation, AssetKind::Phase, AssetKind::Levels}) {
        const std::string folderOfKind = Full(KindFolder(kind));
        for (const std::string& file : engine::AssetFiles::ListFiles(folderOfKind)) {
            if (IsStaleTemp(file)) engine::AssetFiles::Remove(folderOfKind + "/" + file);
        }
    }
}

std::vector<std::string> AssetFolder::Formations() const {
    return engine::AssetFolder::ListJson(Full(KindFolder(AssetKind::Formation)));
}

std::vector<std::string> AssetFolder::Phases() const {
    return engine::AssetFolder::ListJson(Full(KindFolder(AssetKind::Phase)));
}

// Gives the reason a name is refused, or nothing when it is good. The tests run from the simplest
// to the one that asks the file system, and the first that fails supplies the message.
std::optional<std::string> AssetFolder::CheckName(AssetKind kind, std::string_view name) const {
    if (kind == AssetKind::Levels) {
        if (name == "Levels") return std::nullopt;
        return std::string("the level catalogue is levels/Levels.json and has no other name");
    }
    const std::string what = std::string(KindName(kind)) + " name " + Quoted(name);
    // Has to come before the tests below, since front() and back() need at least one character.
    if (name.empty()) return "a " + std::string(KindName(kind)) + " needs a name";
    if (name.front() == '/') return what + " is an absolute path: name it inside " + KindFolder(kind) + "/";
    // The character test would refuse the dots as well; testing here first gives the clearer
    // message. "a..b" stops here, "a.b" at the loop.
    if (name.find("..") != std::string_view::npos) return what + " leaves the folder (\"..\")";
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/';
        if (!allowed) return what + " may hold only a-z, 0-9, \"_\" and \"/\" between subfolders";
    }
    // Refuses "rings/" and "rings//small", whose characters are all allowed one by one.
    if (name.back() == '/' || name.find("//") != std::string_view::npos)
        return what + " has an empty part between \"/\"";
    if (std::optional<std::string> outside = engine::AssetFiles::CheckInside(_folder, RelativePath(kind, name)))
        return what + ": " + *outside;
    return std::nullopt;
}

std::string AssetFolder::RelativePath(AssetKind kind, std::string_view name) {
    // The catalogue has one fixed path, so the name is ignored for this kind.
    if (kind == AssetKind::Levels) return "levels/Levels.json";
    return std::string(KindFolder(kind)) + "/" + std::string(name) + ".json";
}

std::string AssetFolder::AutosavePath(AssetKind kind, std::string_view name) {
    const std::string relative = RelativePath(kind, name);
    // The dot goes before the file's own name, not before the path: "sub/ring" as a formation
    // gives "formations/sub/.ring.json.autosave". The kind's folder is always in front, so there
    // is a slash to find.
    const size_t slash = relative.rfind('/');
    return relative.substr(0, slash + 1) + "." + relative.substr(slash + 1) + ".autosave";
}

std::string AssetFolder::FileName(AssetKind kind, std::string_view name) const {
    return Full(RelativePath(kind, name));
}

std::optional<std::string> AssetFolder::ReadRelative(const std::string& relative, AssetKind kind) const {
    // The reason for a failed read is dropped; callers learn only that there is no text.
    return engine::AssetFolder::ReadText(Full(relative), MaxBytes(kind), nullptr);
}

FormationDraft AssetFolder::OpenFormation(const std::string& name, std::vector<AssetProblem>& problems) const {
    const std::string file = FileName(AssetKind::Formation, name);
    // The name is checked before anything is read. On a bad name or a failed read the caller gets
    // an empty draft and one more problem, so `problems` has to be looked at before the draft is
    // used.
    if (std::optional<std::string> bad = CheckName(AssetKind::Formation, name)) {
        problems.push_back({file, "", *bad});
        return {};
    }
    std::string error;
    const std::optional<std::string> text =
        engine::AssetFolder::ReadText(file, AssetLoader::MAX_FORMATION_BYTES, &error);
    if (!text) {
        problems.push_back({file, "", error});
        return {};
    }
    return FormationDraft::FromJson(*text, name, file, problems);
}

// Follows the same course as OpenFormation, with the phase's own size limit.
PhaseDraft AssetFolder::OpenPhase(const std::string& name, std::vector<AssetProblem>& problems) const {
    const std::string file = FileName(AssetKind::Phase, name);
    if (std::optional<std::string> bad = CheckName(AssetKind::Phase, name)) {
        problems.push_back({file, "", *bad});
        return {};
    }
    std::string error;
    const std::optional<std::string> text = engine::AssetFolder::ReadText(file, AssetLoader::MAX_PHASE_BYTES, &error);
    if (!text) {
        problems.push_back({file, "", error});
        return {};
    }
    return PhaseDraft::FromJson(*text, name, file, problems);
}

// The path is fixed, so no name needs checking. A missing catalogue is reported as a problem,
// which Rename relies on.
LevelCatalogueDraft AssetFolder::OpenLevels(std::vector<AssetProblem>& problems) const {
    const std::string file = FileName(AssetKind::Levels, "Levels");
    std::string error;
    const std::optional<std::string> text = engine::AssetFolder::ReadText(file, AssetLoader::MAX_LEVELS_BYTES, &error);
    if (!text) {
        problems.push_back({file, "", error});
        return {};
    }
    return LevelCatalogueDraft::FromJson(*text, file, problems);
}

std::optional<std::string> AssetFolder::CanCreate(AssetKind kind, std::string_view name) const {
    if (kind == AssetKind::Levels) return std::string("the folder has one level catalogue");
    if (std::optional<std::string> bad = CheckName(kind, name)) return bad;
    // Asked only after the name has passed, so no path is built for the file test from a name that
    // was refused.
    if (engine::AssetFolder::Exists(FileName(kind, name)))
        return "a " + std::string(KindName(kind)) + " named " + Quoted(name) + " exists already";
    return std::nullopt;
}

// Carries out one change of one or more files. A step with text writes its file, a step without
// text removes it. All steps are checked together first, so a rename can be judged with its new
// file, its rewritten references and its removal in place.
SaveResult AssetFolder::Apply(const std::vector<Step>& steps) const {
    SaveResult result;
    AssetLoader::StagedFiles staged;
    for (const Step& step : steps) {
        // All paths are checked before the first file is loaded or written.
        if (std::optional<std::string> outside = engine::AssetFiles::CheckInside(_folder, step.relative)) {
            result.refused = *outside;
            return result;
        }
        staged[step.relative] = step.text;
    }
    GameAssets assets;
    // The loader sees the staged texts in place of the files on disk, and nothing has been written
    // yet. The problems go back to the caller even when the save succeeds, so warnings and older
    // errors can be shown.
    result.problems = AssetLoader::Load(_folder, assets, staged);
    if (AssetLoader::ErrorCount(result.problems) > 0) {
        // A problem in a file being written, or one the change brings: refused. A problem the folder
        // already had elsewhere does not stop a save (it may be the next file the designer fixes).
        GameAssets unchanged;
        // A second load, without the staged texts, shows what was wrong before. It is needed only
        // when there are errors to sort into old and new.
        const std::vector<AssetProblem> before = AssetLoader::Load(_folder, unchanged);
        size_t blocking = 0;
        const AssetProblem* first = nullptr;
        for (const AssetProblem& problem : result.problems) {
            if (problem.warning) continue;
            const bool written = std::any_of(steps.begin(), steps.end(), [&](const Step& step) {
                // A file being removed does not count as written, so a problem reported on it
                // falls under the test for old ones.
                return step.text && problem.file == Full(step.relative);
            });
            const bool old = std::any_of(before.begin(), before.end(),
                                         [&](const AssetProblem& was) { return SameProblem(was, problem); });
            // An error in a written file blocks even if it was there before; an error elsewhere
            // blocks only if it is new. With two old errors in other files and one in the file
            // being saved, `blocking` ends at 1.
            if (!written && old) continue;
            if (!first) first = &problem;
            ++blocking;
        }
        if (blocking > 0) {
            result.refused = "not saved: the folder would not load (" + std::to_string(blocking) +
                             (blocking == 1 ? " problem" : " problems") + "; first " + first->ToString() + ")";
            return result;
        }
    }
    // The steps run in the order given and stop at the first failure, with the earlier ones
    // already on disk. The caller therefore has to order them so that the folder makes sense after
    // each.
    for (const Step& step : steps) {
        const std::string path = Full(step.relative);
        const std::optional<std::string> error =
            step.text ? engine::AssetFiles::Write(path, *step.text) : engine::AssetFiles::Remove(path);
        if (error) {
            result.refused = "not saved: " + *error;
            return result;
        }
    }
    result.saved = true;
    return result;
}

SaveResult AssetFolder::Save(const FormationDraft& draft) {
    SaveResult result;
    // Apply checks only that the path lies inside the folder; the rules for names are applied
    // here.
    if (std::optional<std::string> bad = CheckName(AssetKind::Formation, draft.name)) {
        result.refused = *bad;
        return result;
    }
    result = Apply({{RelativePath(AssetKind::Formation, draft.name), draft.ToJson()}});
    // A refused save keeps the autosave, which may then be the only copy on disk of the unsaved
    // work.
    if (result.saved) DiscardAutosave(AssetKind::Formation, draft.name);
    return result;
}

SaveResult AssetFolder::Save(const PhaseDraft& draft) {
    SaveResult result;
    if (std::optional<std::string> bad = CheckName(AssetKind::Phase, draft.name)) {
        result.refused = *bad;
        return result;
    }
    result = Apply({{RelativePath(AssetKind::Phase, draft.name), draft.ToJson()}});
    if (result.saved) DiscardAutosave(AssetKind::Phase, draft.name);
    return result;
}

SaveResult AssetFolder::Save(const LevelCatalogueDraft& draft) {
    // The catalogue's name is fixed, so this goes to Apply without a name check.
    SaveResult result = Apply({{RelativePath(AssetKind::Levels, "Levels"), draft.ToJson()}});
    if (result.saved) DiscardAutosave(AssetKind::Levels, "Levels");
    return result;
}

// Lists the places that use an asset, as text for a message: phases for a formation, levels for a
// phase. For the catalogue the list is empty.
std::vector<std::string> AssetFolder::ReferencesTo(AssetKind kind, const std::string& name) const {
    std::vector<std::string> references;
    if (kind == AssetKind::Formation) {
        for (const std::string& phase : Phases()) {
            const std::string relative = RelativePath(AssetKind::Phase, phase);
            const std::optional<std::string> text = ReadRelative(relative, AssetKind::Phase);
            if (!text) continue;
            std::vector<AssetProblem> problems;
            const PhaseDraft draft = PhaseDraft::FromJson(*text, phase, Full(relative), problems);
            if (!problems.empty()) {
                // A phase that does not read may still name it; say so rather than guess.
                if (text->find(Quoted(name)) != std::string::npos)
                    references.push_back(relative + " (which cannot be read: " + problems.front().ToString() + ")");
                continue;
            }
            // Each placement gets an entry of its own, so a phase that uses the formation twice is
            // listed twice, for example "phases/intro.json /formations/2".
            for (const size_t index : draft.PlacementsOf(name))
                references.push_back(relative + " /formations/" + std::to_string(index));
        }
    } else if (kind == AssetKind::Phase) {
        const std::string relative = RelativePath(AssetKind::Levels, "Levels");
        const std::optional<std::string> text = ReadRelative(relative, AssetKind::Levels);
        if (!text) return references;
        std::vector<AssetProblem> problems;
        const LevelCatalogueDraft draft = LevelCatalogueDraft::FromJson(*text, Full(relative), problems);
        if (!problems.empty()) {
            // The quotes are part of the search, so "ring" is not found inside "ring_big".
            if (text->find(Quoted(name)) != std::string::npos)
                references.push_back(relative + " (which cannot be read: " + problems.front().ToString() + ")");
            return references;
        }
        for (size_t level = 0; level < draft.LevelCount(); ++level) {
            const std::vector<std::string> phases = draft.Phases(level);
            // A level can play the same phase more than once, and each place is listed with its
            // index.
            for (size_t i = 0; i < phases.size(); ++i) {
                if (phases[i] == name)
                    references.push_back(relative + " " + draft.Pointer(level) + "/phasesPrefabs/" + std::to_string(i));
            }
        }
    }
    return references;
}

// Renames an asset together with everything that refers to it. All new texts are worked out in
// memory first, so a refusal while collecting them leaves the disk as it was.
SaveResult AssetFolder::Rename(AssetKind kind, const std::string& from, const std::string& to) {
    SaveResult result;
    if (kind == AssetKind::Levels) {
        result.refused = "the level catalogue keeps its name";
        return result;
    }
    const std::optional<std::string> text =
        CheckName(kind, from) ? std::nullopt : ReadRelative(RelativePath(kind, from), kind);
    if (!text) {
        result.refused = "no " + std::string(KindName(kind)) + " named " + Quoted(from);
        return result;
    }
    // Also refuses a rename to the same name, since that file exists already.
    if (std::optional<std::string> taken = CanCreate(kind, to)) {
        result.refused = *taken;
        return result;
    }
    // The new file first, then every file that refers to it, the old file last: the folder loads
    // after each step, so a crash on the way loses nothing.
    std::vector<Step> steps{{RelativePath(kind, to), *text}};
    if (kind == AssetKind::Formation) {
        for (const std::string& phase : Phases()) {
            const std::string relative = RelativePath(AssetKind::Phase, phase);
            const std::optional<std::string> phaseText = ReadRelative(relative, AssetKind::Phase);
            std::vector<AssetProblem> problems;
            PhaseDraft draft =
                phaseText ? PhaseDraft::FromJson(*phaseText, phase, Full(relative), problems) : PhaseDraft{};
            if (!phaseText || !problems.empty()) {
                // A phase that cannot be parsed stops the rename only if its text holds the quoted
                // old name. If even the text cannot be read there is no way to tell, so the rename
                // is refused.
                if (phaseText && phaseText->find(Quoted(from)) == std::string::npos) continue;
                result.refused = "not renamed: " + relative + " may refer to " + Quoted(from) +
                                 " but cannot be read to rewrite it" +
                                 (problems.empty() ? std::string() : " (" + problems.front().ToString() + ")");
                return result;
            }
            const std::vector<size_t> uses = draft.PlacementsOf(from);
            // Phases that do not use the formation get no step and stay untouched.
            if (uses.empty()) continue;
            for (const size_t index : uses) draft.placements[index].formation = to;
            steps.push_back({relative, draft.ToJson()});
        }
    } else {
        // Only phases reach this branch, as the catalogue was refused at the top.
        const std::string relative = RelativePath(AssetKind::Levels, "Levels");
        std::vector<AssetProblem> problems;
        LevelCatalogueDraft draft = OpenLevels(problems);
        if (!problems.empty()) {
            result.refused = "not renamed: " + relative + " cannot be read to rewrite the levels that play " +
                             Quoted(from) + " (" + problems.front().ToString() + ")";
            return result;
        }
        bool changed = false;
        for (size_t level = 0; level < draft.LevelCount(); ++level) {
            std::vector<std::string> phases = draft.Phases(level);
            if (std::find(phases.begin(), phases.end(), from) == phases.end()) continue;
            // Replaces every use within the level, so a phase played twice in it is renamed in
            // both places.
            std::replace(phases.begin(), phases.end(), from, to);
            draft.Level(level)["phasesPrefabs"] = phases;
            changed = true;
        }
        // A phase that no level plays needs no new catalogue, so that file is then left alone.
        if (changed) steps.push_back({relative, draft.ToJson()});
    }
    steps.push_back({RelativePath(kind, from), std::nullopt});
    result = Apply(steps);
    if (!result.saved) return result;
    // Unsaved work on the old name follows it to the new one.
    if (const std::optional<std::string> autosave = RecoverAutosave(kind, from)) {
        // Write returns an error or nothing, so the old autosave goes only after the new one has
        // been written. If writing fails, the work stays under the old name.
        if (!engine::AssetFiles::Write(Full(AutosavePath(kind, to)), *autosave)) DiscardAutosave(kind, from);
    }
    return result;
}

// Copies the file as it is on disk; work held only in an autosave or an open draft is not part of
// the copy.
SaveResult AssetFolder::Duplicate(AssetKind kind, const std::string& from, const std::string& to) {
    SaveResult result;
    const std::optional<std::string> text = kind == AssetKind::Levels || CheckName(kind, from)
                                                ? std::nullopt
                                                : ReadRelative(RelativePath(kind, from), kind);
    if (!text) {
        result.refused = "no " + std::string(KindName(kind)) + " named " + Quoted(from) + " to copy";
        return result;
    }
    // An existing asset is never overwritten by a copy.
    if (std::optional<std::string> taken = CanCreate(kind, to)) {
        result.refused = *taken;
        return result;
    }
    return Apply({{RelativePath(kind, to), *text}});
}

SaveResult AssetFolder::Delete(AssetKind kind, const std::string& name) {
    SaveResult result;
    if (kind == AssetKind::Levels) {
        result.refused = "the level catalogue cannot be deleted";
        return result;
    }
    // Tested first, so that a missing asset gets its own message and is not searched for in other
    // files.
    if (CheckName(kind, name) || !engine::AssetFolder::Exists(FileName(kind, name))) {
        result.refused = "no " + std::string(KindName(kind)) + " named " + Quoted(name);
        return result;
    }
    // Any use refuses the deletion, and so does a file that cannot be parsed but holds the quoted
    // name.
    const std::vector<std::string> references = ReferencesTo(kind, name);
    if (!references.empty()) {
        std::string who;
        for (const std::string& reference : references) who += (who.empty() ? "" : ", ") + reference;
        result.refused = "not deleted: " + Quoted(name) + " is still used by " + who;
        return result;
    }
    result = Apply({{RelativePath(kind, name), std::nullopt}});
    // Otherwise the old work could be offered as a recovery for a later asset of the same name.
    if (result.saved) DiscardAutosave(kind, name);
    return result;
}

// Writes the draft without asking the loader, so half-finished work that would be refused as a
// save can still be kept. The name is checked because it becomes part of the path.
std::optional<std::string> AssetFolder::Autosave(const FormationDraft& draft) {
    if (std::optional<std::string> bad = CheckName(AssetKind::Formation, draft.name)) return bad;
    return engine::AssetFiles::Write(Full(AutosavePath(AssetKind::Formation, draft.name)), draft.ToJson());
}

std::optional<std::string> AssetFolder::Autosave(const PhaseDraft& draft) {
    if (std::optional<std::string> bad = CheckName(AssetKind::Phase, draft.name)) return bad;
    return engine::AssetFiles::Write(Full(AutosavePath(AssetKind::Phase, draft.name)), draft.ToJson());
}

// The same for the catalogue, whose fixed name needs no check.
std::optional<std::string> AssetFolder::Autosave(const LevelCatalogueDraft& draft) {
    return engine::AssetFiles::Write(Full(AutosavePath(AssetKind::Levels, "Levels")), draft.ToJson());
}

// Tells whether there is unsaved work worth offering: the autosave must be newer than the file and
// differ from it.
bool AssetFolder::HasNewerAutosave(AssetKind kind, const std::string& name) const {
    if (CheckName(kind, name)) return false;
    const std::optional<int64_t> autosaved = engine::AssetFiles::ModifiedTime(Full(AutosavePath(kind, name)));
    if (!autosaved) return false;
    const std::optional<int64_t> saved = engine::AssetFiles::ModifiedTime(FileName(kind, name));
    // Equal times count as not newer: saved at 100 and autosaved at 100 gives false. Without a
    // saved file the times are not compared, and the contents below decide.
    if (saved && *saved >= *autosaved) return false;
    // An autosave that holds what the file holds has nothing to offer.
    return RecoverAutosave(kind, name) != ReadRelative(RelativePath(kind, name), kind);
}

std::optional<std::string> AssetFolder::RecoverAutosave(AssetKind kind, const std::string& name) const {
    // A refused name and an unreadable or missing autosave give the same empty result.
    if (CheckName(kind, name)) return std::nullopt;
    return ReadRelative(AutosavePath(kind, name), kind);
}

void AssetFolder::DiscardAutosave(AssetKind kind, const std::string& name) {
    if (CheckName(kind, name)) return;
    // Whether the removal worked is not passed on, so callers cannot tell a missing autosave from
    // one that stayed.
    engine::AssetFiles::Remove(Full(AutosavePath(kind, name)));
}

// Every path is joined here in the loader's form, because Apply finds a written file's problems by
// comparing these strings.
std::string AssetFolder::Full(const std::string& relative) const { return _folder + "/" + relative; }

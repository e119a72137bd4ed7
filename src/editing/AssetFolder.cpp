#include "editing/AssetFolder.h"

#include <utility>

namespace {
SaveResult NotYet() { return {false, "not yet", {}}; }
}  // namespace

std::vector<AssetProblem> SaveResult::ProblemsOf(const std::string& folder, const std::string& relative) const {
    std::vector<AssetProblem> found;
    for (const AssetProblem& problem : problems) {
        if (problem.file == folder + "/" + relative) found.push_back(problem);
    }
    return found;
}

AssetFolder::AssetFolder(std::string folder) : _folder(std::move(folder)) {}
std::vector<std::string> AssetFolder::Formations() const { return {}; }
std::vector<std::string> AssetFolder::Phases() const { return {}; }
std::optional<std::string> AssetFolder::CheckName(AssetKind, std::string_view) const { return "not yet"; }
std::string AssetFolder::RelativePath(AssetKind, std::string_view) { return {}; }
std::string AssetFolder::AutosavePath(AssetKind, std::string_view) { return {}; }
FormationDraft AssetFolder::OpenFormation(const std::string& name, std::vector<AssetProblem>& problems) const {
    problems.push_back({name, "", "not yet"});
    return FormationDraft::Empty(name);
}
PhaseDraft AssetFolder::OpenPhase(const std::string& name, std::vector<AssetProblem>& problems) const {
    problems.push_back({name, "", "not yet"});
    return PhaseDraft::Empty(name);
}
LevelCatalogueDraft AssetFolder::OpenLevels(std::vector<AssetProblem>& problems) const {
    problems.push_back({"levels/Levels.json", "", "not yet"});
    return {};
}
std::optional<std::string> AssetFolder::CanCreate(AssetKind, std::string_view) const { return "not yet"; }
SaveResult AssetFolder::Save(const FormationDraft&) { return NotYet(); }
SaveResult AssetFolder::Save(const PhaseDraft&) { return NotYet(); }
SaveResult AssetFolder::Save(const LevelCatalogueDraft&) { return NotYet(); }
std::vector<std::string> AssetFolder::ReferencesTo(AssetKind, const std::string&) const { return {}; }
SaveResult AssetFolder::Rename(AssetKind, const std::string&, const std::string&) { return NotYet(); }
SaveResult AssetFolder::Duplicate(AssetKind, const std::string&, const std::string&) { return NotYet(); }
SaveResult AssetFolder::Delete(AssetKind, const std::string&) { return NotYet(); }
std::optional<std::string> AssetFolder::Autosave(const FormationDraft&) { return "not yet"; }
std::optional<std::string> AssetFolder::Autosave(const PhaseDraft&) { return "not yet"; }
std::optional<std::string> AssetFolder::Autosave(const LevelCatalogueDraft&) { return "not yet"; }
bool AssetFolder::HasNewerAutosave(AssetKind, const std::string&) const { return false; }
std::optional<std::string> AssetFolder::RecoverAutosave(AssetKind, const std::string&) const { return std::nullopt; }
void AssetFolder::DiscardAutosave(AssetKind, const std::string&) {}
SaveResult AssetFolder::Stage(AssetKind, const std::string&, const std::string&) { return NotYet(); }
std::string AssetFolder::Full(const std::string& relative) const { return _folder + "/" + relative; }

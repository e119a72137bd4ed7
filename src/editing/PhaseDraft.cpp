#include "editing/PhaseDraft.h"

PhaseDraft PhaseDraft::Empty(std::string name) {
    PhaseDraft draft;
    draft.name = std::move(name);
    return draft;
}
PhaseDraft PhaseDraft::FromJson(std::string_view, std::string name, const std::string& file,
                                std::vector<AssetProblem>& problems) {
    problems.push_back({file, "", "not yet"});
    return Empty(std::move(name));
}
std::string PhaseDraft::ToJson() const { return {}; }
std::vector<size_t> PhaseDraft::PlacementsOf(std::string_view) const { return {}; }
PhaseDraft::Element PhaseDraft::ElementAt(std::string_view) { return {}; }

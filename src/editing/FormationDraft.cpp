#include "editing/FormationDraft.h"

FormationDraft FormationDraft::Empty(std::string name) {
    FormationDraft draft;
    draft.name = std::move(name);
    draft.sources.push_back({});
    return draft;
}
glm::dvec2 FormationDraft::Bubble::Centre() const { return cell ? cell->Position() : position; }
FormationDraft FormationDraft::FromJson(std::string_view, std::string name, const std::string& file,
                                        std::vector<AssetProblem>& problems) {
    problems.push_back({file, "", "not yet"});
    return Empty(std::move(name));
}
FormationDraft FormationDraft::FromValue(const nlohmann::ordered_json&, std::string name, const std::string& file,
                                         const std::string& pointer, std::vector<AssetProblem>& problems) {
    problems.push_back({file, pointer, "not yet"});
    return Empty(std::move(name));
}
std::string FormationDraft::ToJson() const { return {}; }
nlohmann::ordered_json FormationDraft::ToValue() const { return {}; }
FormationAsset FormationDraft::ToAsset() const { return {}; }
std::optional<size_t> FormationDraft::BubbleAt(LatticeCell) const { return std::nullopt; }
std::optional<size_t> FormationDraft::SourceAt(glm::dvec2) const { return std::nullopt; }
bool FormationDraft::UnderSource(LatticeCell) const { return false; }
bool FormationDraft::OverlapsBubble(LatticeCell) const { return false; }
std::vector<int> FormationDraft::ColorsAvailable() const { return {0}; }
FormationDraft::Element FormationDraft::ElementAt(std::string_view) { return {}; }

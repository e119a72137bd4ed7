#include "editing/LevelCatalogueDraft.h"

LevelCatalogueDraft LevelCatalogueDraft::FromJson(std::string_view, const std::string& file,
                                                  std::vector<AssetProblem>& problems) {
    problems.push_back({file, "", "not yet"});
    return {};
}
std::string LevelCatalogueDraft::ToJson() const { return {}; }
const nlohmann::ordered_json& LevelCatalogueDraft::Level(size_t level) const {
    return level < initialLevels.size() ? initialLevels[level] : mainRotation[level - initialLevels.size()];
}
nlohmann::ordered_json& LevelCatalogueDraft::Level(size_t level) {
    return level < initialLevels.size() ? initialLevels[level] : mainRotation[level - initialLevels.size()];
}
std::string LevelCatalogueDraft::Pointer(size_t) const { return {}; }
uint32_t LevelCatalogueDraft::Shots(size_t) const { return 10; }
std::vector<std::string> LevelCatalogueDraft::Phases(size_t) const { return {}; }
std::vector<size_t> LevelCatalogueDraft::LevelsWith(std::string_view) const { return {}; }
std::optional<size_t> LevelCatalogueDraft::LevelAt(std::string_view) const { return std::nullopt; }

#include "designer/DraftPlay.h"

#include "data/AssetLoader.h"
#include "designer/EditorSession.h"
#include "editing/AssetFolder.h"

namespace {

/// Where trial levels go among the initial levels: after the two with tutorials.
constexpr size_t TRIAL_LEVEL = 2;
/// The phase a formation is tried on, staged for the play only (never written).
constexpr const char* TRIAL_PHASE = "editor_trial";

/// A catalogue playing `phase` as level TRIAL_LEVEL + 1, and again after it ("Next" on the win).
std::string TrialCatalogue(const std::string& phase) {
    const std::string level = R"({ "bubblesCount": )" + std::to_string(DraftPlay::TRIAL_SHOTS) +
                              R"(, "phasesPrefabs": [")" + phase + R"("] })";
    std::string levels;
    for (size_t i = 0; i <= TRIAL_LEVEL; ++i) levels += (i ? ",\n    " : "    ") + level;
    return "{\n  \"initialLevels\": [\n" + levels + "\n  ],\n  \"mainRotation\": [ " + level + " ]\n}\n";
}

std::string Summary(const std::vector<AssetProblem>& problems) {
    std::string text;
    size_t shown = 0;
    for (const AssetProblem& problem : problems) {
        if (problem.warning) continue;
        if (shown++ == 2) {
            text += "; ...";
            break;
        }
        text += (text.empty() ? "" : "; ") + problem.ToString();
    }
    return text;
}

}  // namespace

std::optional<DraftPlay::Prepared> DraftPlay::Prepare(EditorSession& session, std::string& why) {
    Prepared prepared;
    AssetLoader::StagedFiles staged = session.StagedDrafts();
    switch (session.mode) {
        case EditorMode::Formations:
            if (session.formation.empty() || !session.CurrentFormation()) break;
            staged[AssetFolder::RelativePath(AssetKind::Phase, TRIAL_PHASE)] =
                "{\n  \"formations\": [\n    { \"formation\": \"" + session.formation +
                "\", \"x\": 0, \"y\": 0 }\n  ]\n}\n";
            staged[AssetFolder::RelativePath(AssetKind::Levels, "Levels")] = TrialCatalogue(TRIAL_PHASE);
            prepared.levelsFinished = int32_t(TRIAL_LEVEL);
            prepared.what = "formation " + session.formation;
            break;
        case EditorMode::Phases:
            if (session.phase.empty() || !session.CurrentPhase()) break;
            staged[AssetFolder::RelativePath(AssetKind::Levels, "Levels")] = TrialCatalogue(session.phase);
            prepared.levelsFinished = int32_t(TRIAL_LEVEL);
            prepared.what = "phase " + session.phase;
            break;
        case EditorMode::Levels:
            if (!session.level) break;
            prepared.levelsFinished = int32_t(*session.level);
            prepared.what = "LEVEL " + std::to_string(*session.level + 1);
            break;
    }
    if (prepared.what.empty()) {
        why = "open a formation, phase or level to play it";
        return std::nullopt;
    }
    // The game's own strict loader over the folder with the drafts in place: what plays is what
    // the game would load, and what it would refuse is refused here, saying why.
    const std::vector<AssetProblem> problems = AssetLoader::Load(session.folder().path(), prepared.assets, staged);
    if (AssetLoader::ErrorCount(problems) > 0) {
        session.lastProblems = problems;
        why = std::to_string(AssetLoader::ErrorCount(problems)) +
              " problems with the drafts in place: " + Summary(problems);
        return std::nullopt;
    }
    return prepared;
}

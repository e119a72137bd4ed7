#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/AssetLoader.h"
#include "data/GameAssets.h"
#include "editing/AssetFolder.h"
#include "editing/EditHistory.h"
#include "editing/FormationEdits.h"
#include "editing/LevelEdits.h"
#include "editing/PhaseEdits.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int RED = 0, BLUE = 1;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// A copy of the shipped assets in a temp folder (the sounds linked, not copied: nothing writes
/// them), opened by the editor.
class EditedFolder : public testing::Test {
protected:
    void SetUp() override {
        _root = testing_support::MakeUniqueFolder("edited-assets");
        _assets = _root / "assets";
        const fs::path shipped = fs::path(BUBBLES_SOURCE_DIR) / "assets";
        fs::create_directories(_assets);
        for (const char* part : {"config", "bubbles", "formations", "phases", "levels"})
            fs::copy(shipped / part, _assets / part, fs::copy_options::recursive);
        fs::create_directory_symlink(shipped / "audio", _assets / "audio");
    }
    void TearDown() override { fs::remove_all(_root); }

    std::string Path() const { return _assets.string(); }
    fs::path File(const std::string& relative) const { return _assets / relative; }

    /// The errors the game's own loader finds in the folder now.
    std::vector<AssetProblem> LoaderErrors() const {
        GameAssets assets;
        std::vector<AssetProblem> errors;
        for (const AssetProblem& problem : AssetLoader::Load(Path(), assets)) {
            if (!problem.warning) errors.push_back(problem);
        }
        return errors;
    }

    fs::path _root;
    fs::path _assets;
};

/// "<first problem>" for a failed expectation.
std::string First(const std::vector<AssetProblem>& problems) {
    return problems.empty() ? std::string("none") : problems.front().ToString();
}

// A formation painted from an empty one, placed in a new phase that a level plays, saves, and the
// folder then loads in the game's loader and passes the game's own check.
TEST_F(EditedFolder, AFormationMadeFromNothingLoadsAndPasses) {
    AssetFolder folder(Path());
    ASSERT_FALSE(folder.CanCreate(AssetKind::Formation, "made"));
    FormationDraft formation = FormationDraft::Empty("made");
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::PaintStroke(formation, {{1, 1}, {2, 0}, {-1, 2}}, RED)));
    ASSERT_FALSE(history.Do(FormationEdits::Paint(formation, {0, 2}, BLUE)));
    ASSERT_FALSE(history.Do(FormationEdits::Paint(formation, {2, -1}, BLUE)));
    ASSERT_FALSE(history.Do(FormationEdits::Erase(formation, {2, 0})));
    SaveResult saved = folder.Save(formation);
    ASSERT_TRUE(saved.saved) << saved.refused;
    EXPECT_EQ(ReadFile(File("formations/made.json")), formation.ToJson());

    PhaseDraft phase = PhaseDraft::Empty("made_phase");
    ASSERT_FALSE(history.Do(PhaseEdits::AddPlacement(phase, "made", {0.0, 2.0})));
    saved = folder.Save(phase);
    ASSERT_TRUE(saved.saved) << saved.refused;

    std::vector<AssetProblem> problems;
    LevelCatalogueDraft levels = folder.OpenLevels(problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    const size_t last = levels.LevelCount() - 1;
    std::vector<std::string> phases = levels.Phases(last);
    phases.push_back("made_phase");
    ASSERT_FALSE(history.Do(LevelEdits::SetPhases(levels, last, phases)));
    saved = folder.Save(levels);
    ASSERT_TRUE(saved.saved) << saved.refused;

    GameAssets assets;
    const std::vector<AssetProblem> loaded = AssetLoader::Load(Path(), assets);
    EXPECT_EQ(AssetLoader::ErrorCount(loaded), 0u) << First(loaded);
    ASSERT_EQ(assets.phases.count("made_phase"), 1u);
    EXPECT_EQ(assets.phases.at("made_phase").formations.at(0).formation.bubbles.size(), 4u);
    EXPECT_EQ(assets.levels.mainRotation.back().phases.back(), "made_phase");

    // The game program beside the tests checks the folder as a designer would.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bubbles";
    ASSERT_TRUE(fs::exists(game)) << game;
    const fs::path out = _root / "validate.txt";
    const std::string command =
        "\"" + game.string() + "\" --validate-assets \"" + Path() + "\" >\"" + out.string() + "\" 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("all assets are valid"), std::string::npos) << ReadFile(out);
}

// A save that would break the folder writes nothing, and each problem leads back to the bubble,
// placement or level it is about.
TEST_F(EditedFolder, ASaveThatWouldBreakTheFolderIsRefused) {
    AssetFolder folder(Path());
    std::vector<AssetProblem> problems;

    // A bubble on the source bubble (drafts from the commands never hold one; this one is made so).
    const std::string seed = ReadFile(File("formations/seed.json"));
    FormationDraft formation = folder.OpenFormation("seed", problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    formation.bubbles.push_back({LatticeCell{0, 0}, {}, RED});
    SaveResult result = folder.Save(formation);
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.refused.find("would not load"), std::string::npos) << result.refused;
    EXPECT_EQ(ReadFile(File("formations/seed.json")), seed);
    std::vector<AssetProblem> own = result.ProblemsOf(folder.FileName(AssetKind::Formation, "seed"));
    ASSERT_FALSE(own.empty());
    const std::vector<FormationDraft::Element> about = FormationDraft::ElementsOf(own.front());
    const FormationDraft::Element added{FormationDraft::Element::Kind::Bubble, formation.bubbles.size() - 1};
    EXPECT_NE(std::find(about.begin(), about.end(), added), about.end()) << own.front().ToString();

    // A phase placing a formation that does not exist.
    const std::string halo = ReadFile(File("phases/halo_and_seeds.json"));
    PhaseDraft phase = folder.OpenPhase("halo_and_seeds", problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    EditHistory history;
    ASSERT_FALSE(history.Do(PhaseEdits::AddPlacement(phase, "no_such_formation", {0.0, -4.0})));
    result = folder.Save(phase);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(ReadFile(File("phases/halo_and_seeds.json")), halo);
    own = result.ProblemsOf(folder.FileName(AssetKind::Phase, "halo_and_seeds"));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(PhaseDraft::ElementAt(own.front().pointer).placement, phase.placements.size() - 1)
        << own.front().ToString();

    // A level whose shots fall under its star thresholds.
    const std::string catalogue = ReadFile(File("levels/Levels.json"));
    LevelCatalogueDraft levels = folder.OpenLevels(problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    levels.Level(1)["starThresholds"] = {{"twoStars", 4}, {"threeStars", 8}};
    ASSERT_FALSE(history.Do(LevelEdits::SetShots(levels, 1, 8)));
    result = folder.Save(levels);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(ReadFile(File("levels/Levels.json")), catalogue);
    own = result.ProblemsOf(folder.FileName(AssetKind::Levels, "Levels"));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(levels.LevelAt(own.front().pointer), 1u) << own.front().ToString();

    // A formation that is fine on its own but grows out of the building area of a phase placing it.
    const std::string ring = ReadFile(File("formations/ring.json"));
    FormationDraft grown = folder.OpenFormation("ring", problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    ASSERT_FALSE(history.Do(FormationEdits::Paint(grown, {-1, 4}, RED)));
    result = folder.Save(grown);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(ReadFile(File("formations/ring.json")), ring);
    EXPECT_TRUE(result.ProblemsOf(folder.FileName(AssetKind::Formation, "ring")).empty());
    own = result.ProblemsOf(folder.FileName(AssetKind::Phase, "halo_and_seeds"));
    ASSERT_FALSE(own.empty()) << result.refused;
    EXPECT_NE(own.front().message.find("outside the building area"), std::string::npos) << own.front().ToString();

    EXPECT_TRUE(LoaderErrors().empty()) << First(LoaderErrors());
}

// A crash between writing the temp file and renaming it leaves the old file whole; the loader never
// reads the temp file, and the editor clears it away when it opens the folder.
TEST_F(EditedFolder, ACrashMidSaveLeavesTheOldFileWhole) {
    const std::string ring = ReadFile(File("formations/ring.json"));
    const fs::path temp = File("formations/ring.json.tmp-4242");
    WriteFile(temp, ring.substr(0, ring.size() / 2));
    EXPECT_EQ(ReadFile(File("formations/ring.json")), ring);
    EXPECT_TRUE(LoaderErrors().empty()) << First(LoaderErrors());
    AssetFolder folder(Path());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(ReadFile(File("formations/ring.json")), ring);
}

// Names that would lead out of the folder are refused, and nothing is written anywhere.
TEST_F(EditedFolder, NamesThatLeaveTheFolderAreRefused) {
    const fs::path outside = _root / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, File("formations/out"));
    AssetFolder folder(Path());
    for (const std::string name : {"../x", "/tmp/x", "caves/../../x", "out/x", "Ring", "a//b", "b/", "", "x.y"}) {
        EXPECT_TRUE(folder.CheckName(AssetKind::Formation, name)) << name;
        FormationDraft draft = FormationDraft::Empty(name);
        const SaveResult result = folder.Save(draft);
        EXPECT_FALSE(result.saved) << name;
        EXPECT_FALSE(result.refused.empty()) << name;
        EXPECT_TRUE(folder.Autosave(draft)) << name;
    }
    EXPECT_NE(folder.CheckName(AssetKind::Formation, "out/x")->find("through the link formations/out"),
              std::string::npos)
        << *folder.CheckName(AssetKind::Formation, "out/x");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(_root / "x.json"));
    EXPECT_FALSE(fs::exists(_assets / "x.json"));

    // A subfolder of its own is fine, and the loader reads it.
    const SaveResult result = folder.Save(FormationDraft::Empty("caves/ring"));
    EXPECT_TRUE(result.saved) << result.refused;
    EXPECT_TRUE(fs::exists(File("formations/caves/ring.json")));
    EXPECT_TRUE(LoaderErrors().empty()) << First(LoaderErrors());
}

// A rename rewrites every reference; a name that is taken, or a delete of something in use, is
// refused naming why; a duplicate is the same bytes under a new name.
TEST_F(EditedFolder, RenameDuplicateAndDeleteKeepTheReferences) {
    AssetFolder folder(Path());
    std::vector<std::string> placing;
    std::vector<std::string> before;
    for (const std::string& phase : folder.Phases()) {
        const std::string text = ReadFile(File("phases/" + phase + ".json"));
        if (text.find("\"seed\"") == std::string::npos) continue;
        placing.push_back(phase);
        before.push_back(text);
    }
    ASSERT_FALSE(placing.empty());
    const std::string seed = ReadFile(File("formations/seed.json"));
    std::vector<AssetProblem> problems;
    FormationDraft unsaved = folder.OpenFormation("seed", problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    unsaved.bubbles.pop_back();
    ASSERT_FALSE(folder.Autosave(unsaved));

    SaveResult result = folder.Rename(AssetKind::Formation, "seed", "pip");
    ASSERT_TRUE(result.saved) << result.refused;
    EXPECT_FALSE(fs::exists(File("formations/seed.json")));
    EXPECT_EQ(ReadFile(File("formations/pip.json")), seed);
    EXPECT_FALSE(fs::exists(File("formations/.seed.json.autosave")));
    EXPECT_EQ(folder.RecoverAutosave(AssetKind::Formation, "pip"), unsaved.ToJson());
    for (size_t i = 0; i < placing.size(); ++i) {
        EXPECT_EQ(ReadFile(File("phases/" + placing[i] + ".json")), ReplacedAll(before[i], "\"seed\"", "\"pip\""))
            << placing[i];
    }

    const std::string catalogue = ReadFile(File("levels/Levels.json"));
    result = folder.Rename(AssetKind::Phase, "bowl", "big_bowl");
    ASSERT_TRUE(result.saved) << result.refused;
    EXPECT_EQ(ReadFile(File("levels/Levels.json")), ReplacedAll(catalogue, "\"bowl\"", "\"big_bowl\""));
    EXPECT_TRUE(LoaderErrors().empty()) << First(LoaderErrors());

    const std::string ring = ReadFile(File("formations/ring.json"));
    result = folder.Rename(AssetKind::Formation, "ring", "pip");
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.refused.find("exists already"), std::string::npos) << result.refused;
    EXPECT_EQ(ReadFile(File("formations/ring.json")), ring);

    result = folder.Delete(AssetKind::Formation, "ring");
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.refused.find("still used by phases/"), std::string::npos) << result.refused;
    EXPECT_EQ(ReadFile(File("formations/ring.json")), ring);
    result = folder.Delete(AssetKind::Phase, "big_bowl");
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.refused.find("levels/Levels.json /initialLevels/2/phasesPrefabs/1"), std::string::npos)
        << result.refused;

    result = folder.Duplicate(AssetKind::Formation, "ring", "ring_copy");
    ASSERT_TRUE(result.saved) << result.refused;
    EXPECT_EQ(ReadFile(File("formations/ring_copy.json")), ring);
    EXPECT_TRUE(folder.ReferencesTo(AssetKind::Formation, "ring_copy").empty());
    result = folder.Delete(AssetKind::Formation, "ring_copy");
    ASSERT_TRUE(result.saved) << result.refused;
    EXPECT_FALSE(fs::exists(File("formations/ring_copy.json")));
    EXPECT_TRUE(LoaderErrors().empty()) << First(LoaderErrors());
}

// The autosave is written beside the file after an action, where the loader never reads it (even
// half made); a newer one is offered back, an older one is not, and a save removes it.
TEST_F(EditedFolder, AutosaveIsOfferedWhenNewerAndGoneAfterASave) {
    AssetFolder folder(Path());
    std::vector<AssetProblem> problems;
    FormationDraft draft = folder.OpenFormation("ring", problems);
    ASSERT_TRUE(problems.empty()) << First(problems);
    EXPECT_FALSE(folder.HasNewerAutosave(AssetKind::Formation, "ring"));
    EditHistory history;
    ASSERT_FALSE(history.Do(FormationEdits::Erase(draft, {0, 3})));        // cuts the bubble at (-1, 3)'s row apart
    ASSERT_FALSE(history.Do(FormationEdits::Paint(draft, {6, -5}, RED)));  // hangs on nothing
    ASSERT_FALSE(folder.Autosave(draft));
    const fs::path autosave = File(AssetFolder::AutosavePath(AssetKind::Formation, "ring"));
    EXPECT_EQ(autosave, File("formations/.ring.json.autosave"));
    EXPECT_EQ(ReadFile(autosave), draft.ToJson());
    EXPECT_TRUE(LoaderErrors().empty()) << First(LoaderErrors());

    EXPECT_TRUE(folder.HasNewerAutosave(AssetKind::Formation, "ring"));
    const std::optional<std::string> recovered = folder.RecoverAutosave(AssetKind::Formation, "ring");
    ASSERT_TRUE(recovered);
    const FormationDraft back = FormationDraft::FromJson(*recovered, "ring", "autosave", problems);
    EXPECT_TRUE(problems.empty()) << First(problems);
    EXPECT_EQ(back.ToJson(), draft.ToJson());

    // The file saved after the autosave was written (by hand, say): nothing to offer.
    fs::last_write_time(File("formations/ring.json"), fs::last_write_time(autosave) + std::chrono::seconds(5));
    EXPECT_FALSE(folder.HasNewerAutosave(AssetKind::Formation, "ring"));

    ASSERT_TRUE(history.Undo());
    ASSERT_FALSE(folder.Autosave(draft));
    const SaveResult result = folder.Save(draft);
    ASSERT_TRUE(result.saved) << result.refused << " " << First(result.problems);
    EXPECT_FALSE(fs::exists(autosave));
    EXPECT_FALSE(folder.HasNewerAutosave(AssetKind::Formation, "ring"));
}

}  // namespace

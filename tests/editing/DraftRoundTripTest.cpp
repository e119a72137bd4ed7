#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editing/FormationDraft.h"
#include "editing/LevelCatalogueDraft.h"
#include "editing/PhaseDraft.h"

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(BUBBLES_SOURCE_DIR) / "assets";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    return files;
}

// Opening a shipped file and writing it again untouched gives the same bytes, so a save of one
// changed bubble is a one-line diff.
TEST(DraftRoundTrip, EveryShippedFormationIsWrittenBackByteForByte) {
    const std::vector<fs::path> files = JsonFiles(ASSETS / "formations");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        std::vector<AssetProblem> problems;
        const FormationDraft draft = FormationDraft::FromJson(text, file.stem().string(), file.string(), problems);
        EXPECT_TRUE(problems.empty()) << file << ": " << (problems.empty() ? "" : problems[0].ToString());
        EXPECT_EQ(draft.ToJson(), text) << file;
    }
}

TEST(DraftRoundTrip, EveryShippedPhaseIsWrittenBackByteForByte) {
    const std::vector<fs::path> files = JsonFiles(ASSETS / "phases");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        std::vector<AssetProblem> problems;
        const PhaseDraft draft = PhaseDraft::FromJson(text, file.stem().string(), file.string(), problems);
        EXPECT_TRUE(problems.empty()) << file << ": " << (problems.empty() ? "" : problems[0].ToString());
        EXPECT_EQ(draft.ToJson(), text) << file;
    }
}

TEST(DraftRoundTrip, TheShippedLevelCatalogueIsWrittenBackByteForByte) {
    const fs::path file = ASSETS / "levels" / "Levels.json";
    const std::string text = ReadFile(file);
    std::vector<AssetProblem> problems;
    const LevelCatalogueDraft draft = LevelCatalogueDraft::FromJson(text, file.string(), problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(draft.ToJson(), text);
}

}  // namespace

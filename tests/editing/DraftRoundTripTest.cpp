/*
 * Reads JSON text into formation, phase and level catalogue drafts and checks that writing them
 * out again gives the same text to the byte. Each read goes through a FromJson that returns the
 * draft and reports trouble through a problems vector passed in, so a test checks that vector as
 * well as the text. The inputs are the shipped assets first, then short texts written here for
 * rarer, broken and compact forms. Problem pointers are also resolved back to the draft part or
 * level they name.
 */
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
    // Binary mode keeps line endings as they are on disk; on Windows, text mode would turn CRLF
    // into LF and hide a difference the byte comparison has to see. A file that cannot be opened
    // gives an empty string, not an exception.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // Subfolders are searched too. A missing folder makes the iterator throw, which fails the
    // calling test, and the order of the files is unspecified, so nothing may depend on it.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    return files;
}

// Opening a shipped file and writing it again untouched gives the same bytes, so a save of one
// changed bubble is a one-line diff.
TEST(DraftRoundTrip, EveryShippedFormationIsWrittenBackByteForByte) {
    const std::vector<fs::path> files = JsonFiles(ASSETS / "formations");
    // With no files the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        std::vector<AssetProblem> problems;
        // The stem drops both folder and extension, so caves/ring.json is read under the name
        // "ring"; the full path goes in separately.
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

// Files in the shipped layout that use what the shipped ones do not: a bubble off the lattice, a
// source without a position, an empty star, an inline formation, a catalogue without a rotation.
TEST(DraftRoundTrip, TheLessUsedPartsOfTheFormatComeBackToo) {
    // The raw string opens directly at the brace and ends with a newline after the last one. Both
    // belong to the expected bytes, so reindenting the literal changes the test.
    const std::string formation = R"({
  "body": { "type": "fixed" },
  "bubbles": [
    { "q": 0, "r": 2, "color": "Pink" },
    { "x": 0.5, "y": -0.8660254, "color": "Blue" }
  ],
  "source": {
    "bubbles": [ { "radius": 0.5 }, { "x": 1.25 } ],
    "star": {}
  }
}
)";
    // The first placement has no "x" and the second spells out "x": 0.0, so a left-out coordinate
    // must stay left out and a written zero must stay written.
    const std::string phase = R"({
  "formations": [
    { "formation": "caves/ring", "y": 3.0 },
    { "inline": { "bubbles": [ { "q": 0, "r": -1, "color": "Green" } ], "source": { "bubbles": [ { "radius": 0.5 } ], "star": {} } }, "x": 0.0, "y": -4.0 }
  ]
}
)";
    // Here "phasesPrefabs" comes before "bubblesCount", while the compact catalogue further down
    // has them the other way round; both must come back in their own order.
    const std::string levels = R"({
  "initialLevels": [
    { "phasesPrefabs": ["first_steps"], "bubblesCount": 12, "starThresholds": { "twoStars": 4, "threeStars": 8 } }
  ]
}
)";
    // One vector collects the problems of all three reads, so the single check after them covers
    // each.
    std::vector<AssetProblem> problems;
    EXPECT_EQ(FormationDraft::FromJson(formation, "odd", "odd.json", problems).ToJson(), formation);
    const PhaseDraft read = PhaseDraft::FromJson(phase, "odd", "odd.json", problems);
    EXPECT_EQ(read.ToJson(), phase);
    EXPECT_EQ(LevelCatalogueDraft::FromJson(levels, "Levels.json", problems).ToJson(), levels);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].ToString());
    // These two are assertions because the lines after them index the second placement and
    // dereference its inline formation.
    ASSERT_EQ(read.placements.size(), 2u);
    ASSERT_TRUE(read.placements[1].inlineFormation);
    EXPECT_EQ(read.placements[1].inlineFormation->bubbles.size(), 1u);
}

// What cannot be a draft says where and what, as the loader would.
TEST(DraftRoundTrip, ABrokenFileNamesItsProblem) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* words;
    };
    // The pointer must match exactly, the words need only occur in the message. A missing "r" is
    // reported at the bubble, as there is no member to point to, while an unknown colour is
    // reported at the member itself. Text that breaks off has no place in the tree, so its pointer
    // is empty and the message gives the line.
    const Case cases[] = {
        {"{ \"bubbles\": [ { \"q\": 1, \"color\": \"Red\" } ], \"source\": { \"bubbles\": [ {} ], \"star\": {} } }",
         "/bubbles/0", "\"r\""},
        {"{ \"bubbles\": [ { \"q\": 1, \"r\": 0, \"color\": \"Teal\" } ], \"source\": { \"bubbles\": [ {} ], \"star\": "
         "{} } }",
         "/bubbles/0/color", "Teal"},
        {"{ \"bubbles\": [], \"sauce\": {} }", "/sauce", "sauce"},
        {"{ \"bubbles\": [ ", "", "line 1"},
    };
    for (const Case& c : cases) {
        std::vector<AssetProblem> problems;
        // The returned draft is dropped on purpose; only the reported problems matter here.
        FormationDraft::FromJson(c.text, "bad", "bad.json", problems);
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(problems[0].file, "bad.json");
        EXPECT_EQ(problems[0].pointer, c.pointer) << problems[0].ToString();
        EXPECT_NE(problems[0].message.find(c.words), std::string::npos) << problems[0].ToString();
    }
}

// A loader problem's pointer leads to the part of the draft it is about.
TEST(DraftRoundTrip, PointersLeadToTheirParts) {
    using Kind = FormationDraft::Element::Kind;
    // The index counts for bubbles and source bubbles and is 0 for the other kinds. Anything after
    // the index is ignored, so "/bubbles/3/color" gives bubble 3, while a list without a numeric
    // index falls back to the whole formation. No draft is involved, so an index is not checked
    // against a bubble count.
    const std::pair<const char*, FormationDraft::Element> formation[] = {
        {"/bubbles/3/color", {Kind::Bubble, 3}},
        {"/bubbles/12", {Kind::Bubble, 12}},
        {"/source/bubbles/1", {Kind::SourceBubble, 1}},
        {"/source/star/size", {Kind::Star, 0}},
        {"/source/x", {Kind::Source, 0}},
        {"/body/type", {Kind::Body, 0}},
        {"/bubbles", {Kind::Whole, 0}},
        {"/bubbles/x", {Kind::Whole, 0}},
        {"", {Kind::Whole, 0}},
    };
    for (const auto& [pointer, element] : formation) EXPECT_EQ(FormationDraft::ElementAt(pointer), element) << pointer;

    // The part after "/formations/2/inline" is kept as a pointer of its own, in the form
    // FormationDraft::ElementAt takes.
    const PhaseDraft::Element inlineBubble = PhaseDraft::ElementAt("/formations/2/inline/bubbles/0");
    EXPECT_EQ(inlineBubble.placement, 2u);
    EXPECT_EQ(inlineBubble.inner, "/bubbles/0");
    EXPECT_EQ(PhaseDraft::ElementAt("/formations/10").placement, 10u);
    EXPECT_FALSE(PhaseDraft::ElementAt("/formations").placement);

    std::vector<AssetProblem> problems;
    // Levels are numbered through both lists, the initial ones first: two initial levels take 0
    // and 1, so "/mainRotation/0" is 2 + 0 = 2. "/mainRotation/1" is past the only rotation level
    // and gives no value.
    const LevelCatalogueDraft levels = LevelCatalogueDraft::FromJson(
        R"({ "initialLevels": [ { "phasesPrefabs": ["a"] }, { "phasesPrefabs": ["b"] } ], "mainRotation": [ { "phasesPrefabs": ["c"] } ] })",
        "Levels.json", problems);
    ASSERT_TRUE(problems.empty());
    EXPECT_EQ(levels.LevelAt("/initialLevels/1/phasesPrefabs/0"), 1u);
    EXPECT_EQ(levels.LevelAt("/mainRotation/0"), 2u);
    EXPECT_FALSE(levels.LevelAt("/mainRotation/1"));
    EXPECT_FALSE(levels.LevelAt("/forcedBubblesLevels/0"));
}

// A file written compact keeps that layout, and so does an edit of it: a changed bubble is still
// one changed line.
TEST(DraftRoundTrip, ACompactFileStaysCompact) {
    const std::string formation = R"({
  "bubbles": [
    {"q": -2, "r": 2, "color": "Red"},
    {"q": 2, "r": -2, "color": "Green"}
  ],
  "source": {"x": 0.0, "y": 0.0, "bubbles": [{"x": 0.0, "y": 0.0, "radius": 1.2}], "star": {"x": 0.0, "y": 0.0, "size": 1.4}}
}
)";
    const std::string levels = R"({
  "initialLevels": [
    {"bubblesCount": 10, "phasesPrefabs": ["first_steps"], "starThresholds": {"twoStars": 2, "threeStars": 4}}
  ],
  "mainRotation": []
}
)";
    std::vector<AssetProblem> problems;
    FormationDraft draft = FormationDraft::FromJson(formation, "compact", "compact.json", problems);
    EXPECT_EQ(draft.ToJson(), formation);
    EXPECT_EQ(LevelCatalogueDraft::FromJson(levels, "Levels.json", problems).ToJson(), levels);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].ToString());
    // Colours are held as table indices, and 0 is written as "Red".
    draft.bubbles[1].colour = 0;
    std::string edited = formation;
    // The 7 characters are the five letters of Green and its two quotes. The word occurs once in
    // the text, so the expected result differs from the original in that bubble's line alone.
    edited.replace(edited.find("\"Green\""), 7, "\"Red\"");
    EXPECT_EQ(draft.ToJson(), edited);
}

}  // namespace

// The strict asset loader over a small, valid asset folder and copies of it with one thing broken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "data/AssetLoader.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The fixture in the source tree. Some tests load it in place, so nothing may write here; tests
// that change files work on a copy.
const fs::path MINIMAL = fs::path(BUBBLES_SOURCE_DIR) / "tests/fixtures/assets/minimal";

// Turns problems into readable text, so a failed count or comparison prints what the loader
// reported instead of only two numbers.
std::vector<std::string> Lines(const std::vector<AssetProblem>& problems) {
    std::vector<std::string> lines;
    for (const AssetProblem& problem : problems) lines.push_back(problem.ToString());
    return lines;
}

// Compares with a small tolerance because the expected channels are bytes divided by 255: 0x5a is
// 90, and 90 / 255 is about 0.35294, which has no exact float.
void ExpectColor(const engine::Color& color, float r, float g, float b, float a) {
    EXPECT_NEAR(color.r, r, 1e-6f);
    EXPECT_NEAR(color.g, g, 1e-6f);
    EXPECT_NEAR(color.b, b, 1e-6f);
    EXPECT_NEAR(color.a, a, 1e-6f);
}

// Loads the untouched fixture and checks three things together: values written in the files,
// values filled in when a field is left out, and values derived from others, such as lattice
// positions and colour indices. Changing the fixture means changing the numbers here and often the
// text replaced in the broken cases too.
TEST(AssetLoaderTest, ReadsTheFixtureWithDefaultsLatticeAndOrder) {
    GameAssets assets;
    const std::vector<AssetProblem> problems = AssetLoader::Load(MINIMAL.string(), assets);
    ASSERT_TRUE(problems.empty()) << testing::PrintToString(Lines(problems));

    const ConfigData::Fields& config = assets.config.fields();
    EXPECT_EQ(config.currencyPerBubble, 2u);
    EXPECT_FLOAT_EQ(config.bombChance, 0.5f);
    EXPECT_EQ(config.changeBackgroundEvery, 7);
    // Fields the file leaves out are compared with a default-constructed Fields instead of literal
    // numbers, so tuning a default does not break this test.
    const ConfigData::Fields defaults;
    EXPECT_EQ(config.currencyPerSource, defaults.currencyPerSource);
    EXPECT_FLOAT_EQ(config.bubbleShootForce, defaults.bubbleShootForce);
    EXPECT_EQ(config.minBubblesForCollect, defaults.minBubblesForCollect);
    EXPECT_EQ(assets.tutorialConfig.BubbleQueueSize(), 1u);
    EXPECT_FLOAT_EQ(assets.tutorialConfig.BombChance(), 0.0f);
    // The tutorial configuration falls back to the built-in default here, not to the 7 that the
    // main configuration sets.
    EXPECT_EQ(assets.tutorialConfig.ChangeBackgroundEvery(), defaults.changeBackgroundEvery);

    // Asserted, not expected, because the lines below index the set and would read past its end if
    // it were shorter.
    ASSERT_EQ(assets.bubbleSet.size(), 3u);
    const BubbleColorAsset& coral = assets.bubbleSet[0];
    EXPECT_EQ(coral.name, "Coral");
    ExpectColor(coral.color, 1.0f, 0x5a / 255.0f, 0x5f / 255.0f, 1.0f);
    EXPECT_FLOAT_EQ(coral.gloss, 0.5f);
    // The splatter colour has an alpha byte of its own: 0xcc is 204, and 204 / 255 is 0.8. The
    // main colour above ends up with alpha 1.
    ExpectColor(coral.splatterColor, 1.0f, 0x5a / 255.0f, 0x5f / 255.0f, 0xcc / 255.0f);
    EXPECT_EQ(coral.particles.count, 14u);
    ExpectColor(coral.particles.color, 1.0f, 0xb3 / 255.0f, 0xb5 / 255.0f, 1.0f);
    EXPECT_FLOAT_EQ(coral.particles.lifetime, 0.55f);
    const BubbleColorAsset& sky = assets.bubbleSet[1];
    EXPECT_EQ(sky.name, "Sky");
    EXPECT_FLOAT_EQ(sky.gloss, 1.0f);
    ExpectColor(sky.splatterColor, 0, 0, 0, 1);
    EXPECT_EQ(sky.particles.count, 12u);
    // Sky's particles end up in the bubble's own colour, unlike Coral's, which differ from it.
    EXPECT_EQ(sky.particles.color, sky.color);
    EXPECT_FLOAT_EQ(sky.particles.size, 0.3f);
    EXPECT_FLOAT_EQ(sky.particles.speed, 6.0f);
    const BubbleColorAsset& moss = assets.bubbleSet[2];
    EXPECT_EQ(moss.particles.count, 20u);
    EXPECT_EQ(moss.particles.color, moss.color);
    // No colour names its symbol: each takes the one at its place in the set.
    EXPECT_EQ(coral.symbol, BubbleSymbol::Dot);
    // The symbols follow the order dot, triangle, square, so the second and third colours take the
    // second and third symbols. Reordering the set would move them.
    EXPECT_EQ(sky.symbol, BubbleSymbol::Triangle);
    EXPECT_EQ(moss.symbol, BubbleSymbol::Square);

    ASSERT_EQ(assets.phases.size(), 2u);
    const PhaseAsset& opening = assets.phases.at("opening");
    EXPECT_EQ(opening.name, "opening");
    ASSERT_EQ(opening.formations.size(), 2u);
    EXPECT_EQ(opening.formations[0].position, glm::vec2(-3, 2));
    // The second placement sits at y 0, while the first has both coordinates away from zero, so a
    // swapped or dropped coordinate would show in one of them.
    EXPECT_EQ(opening.formations[1].position, glm::vec2(3, 0));

    const FormationAsset& pair = opening.formations[0].formation;
    EXPECT_EQ(pair.name, "pair");
    ASSERT_EQ(pair.bubbles.size(), 3u);
    // (q, r) = (1, 0), (1, -1) on the lattice, then (-1, 0) written as x, y.
    EXPECT_NEAR(pair.bubbles[0].position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(pair.bubbles[0].position.y, 0.0f, 1e-6f);
    // A lattice step in r moves half a unit in x and sqrt(3) / 2 in y. For (1, -1) that gives x =
    // 1 - 0.5 = 0.5 and y of about -0.866, exactly 1 away from the bubble at (1, 0).
    EXPECT_NEAR(pair.bubbles[1].position.x, 1.0f - 0.5f, 1e-6f);
    EXPECT_NEAR(pair.bubbles[1].position.y, -std::sqrt(3.0f) / 2, 1e-6f);
    // Compared exactly, since a position written as x, y goes through no lattice arithmetic that
    // could round it.
    EXPECT_EQ(pair.bubbles[2].position, glm::vec2(-1, 0));
    EXPECT_EQ(pair.bubbles[0].colorIndex, 0);  // Red
    // The index is the identifier's place in the fixed list Red, Blue, Green and so on, not a
    // place in the bubble set, whose colours have names of their own.
    EXPECT_EQ(pair.bubbles[1].colorIndex, 1);  // Blue
    EXPECT_EQ(pair.body.type, FormationAsset::BodyType::Fixed);
    EXPECT_FLOAT_EQ(pair.body.angularDamping, 4.0f);
    ASSERT_EQ(pair.source.bubbles.size(), 1u);
    EXPECT_FLOAT_EQ(pair.source.bubbles[0].radius, 0.5f);
    EXPECT_FLOAT_EQ(pair.source.star.size, 0.8f);

    const FormationAsset& chain = opening.formations[1].formation;
    // A formation in a subfolder is named by its path below formations, without the extension, and
    // a phase refers to it by that same name.
    EXPECT_EQ(chain.name, "caves/chain");
    EXPECT_EQ(chain.body.type, FormationAsset::BodyType::Pinned);
    EXPECT_EQ(chain.source.position, glm::vec2(0, 1));
    ASSERT_EQ(chain.source.bubbles.size(), 1u);
    EXPECT_EQ(chain.source.bubbles[0].offset, glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(chain.source.bubbles[0].radius, 1.0f);
    EXPECT_EQ(chain.source.star.offset, glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(chain.source.star.size, 1.4f);
    EXPECT_EQ(chain.bubbles[2].colorIndex, 1);

    const PhaseAsset& second = assets.phases.at("second");
    ASSERT_EQ(second.formations.size(), 2u);
    // An inline formation has no file to be named after, so it gets the phase's name and its index
    // in that phase: the first of "second" is "second#0".
    EXPECT_EQ(second.formations[0].formation.name, "second#0");
    EXPECT_EQ(second.formations[0].position, glm::vec2(0, -4));
    // Green is third in the identifier list, so its index is 2.
    EXPECT_EQ(second.formations[0].formation.bubbles[0].colorIndex, 2);  // Green

    const LevelCatalogueAsset& levels = assets.levels;
    ASSERT_EQ(levels.initialLevels.size(), 2u);
    EXPECT_EQ(levels.initialLevels[0].bubblesCount, 12u);
    EXPECT_EQ(levels.initialLevels[0].phases, std::vector<std::string>{"opening"});
    EXPECT_EQ(levels.initialLevels[1].bubblesCount, 10u);
    // The order of phases is compared as well, since they are held as a list.
    EXPECT_EQ(levels.initialLevels[1].phases, (std::vector<std::string>{"opening", "second"}));
    ASSERT_EQ(levels.mainRotation.size(), 1u);
    EXPECT_EQ(levels.mainRotation[0].bubblesCount, 25u);
    ASSERT_EQ(levels.forcedBubblesLevels.size(), 1u);
    // levelToForce counts levels from 1, as the LEVEL numbers in the loader's messages do, so this
    // order belongs to initialLevels[0].
    EXPECT_EQ(levels.forcedBubblesLevels[0].levelToForce, 1u);
    // Red, Green, Red becomes 0, 2, 0; the repeat is kept because this is a sequence, not a set of
    // colours.
    EXPECT_EQ(levels.forcedBubblesLevels[0].colorIndices, (std::vector<int>{0, 2, 0}));
}

// A missing folder must stop the load at once: a single line without a pointer, instead of one
// "file not found" for each file expected inside.
TEST(AssetLoaderTest, AFolderThatIsNotThereIsOneProblem) {
    GameAssets assets;
    const std::string missing = (MINIMAL / "no-such-folder").string();
    EXPECT_EQ(Lines(AssetLoader::Load(missing, assets)), std::vector<std::string>{missing + ": not a folder"});
}

/// One change to a file of the copied fixture: `from` replaced by `to` (once, and it must be there),
/// the whole file replaced by `to` when `from` is empty, or the file deleted.
/// A file can also be replaced by a pipe (FIFO) or by a symbolic link (to a device, say).
struct Edit {
    // Path relative to the copied folder, not to the fixture.
    std::string file;
    std::string from;
    std::string to;
    // Looked at before the other fields, so a deletion ignores `from`, `to`, `fifo` and `linkTo`.
    bool remove = false;
    bool fifo = false;
    // When not empty, the file becomes a symbolic link to this target. The target is used as it
    // stands, not joined to the test folder, so it should be absolute.
    std::string linkTo = {};
};

// These three helpers fill Edit by position. Adding or reordering its fields means changing them
// too, or a flag could land in the wrong place.
Edit Delete(std::string file) { return {std::move(file), "", "", true}; }
Edit Fifo(std::string file) { return {std::move(file), "", "", false, true}; }
// Works for a path that does not exist in the fixture as well, which is how a new file is added
// among the formations.
Edit Link(std::string file, std::string target) { return {std::move(file), "", "", false, false, std::move(target)}; }

/// A formation of `count` bubbles in one connected row to the right of a source bubble, and
/// `sources` source bubbles.
std::string Row(size_t count, size_t sources = 1) {
    // The first bubble is at x 0 and the source at -1.5, so a bubble of radius 0.5 and a source
    // bubble of the default radius 1 just touch. Bubbles then follow 1 apart, which keeps the row
    // connected without overlaps. Extra source bubbles are all `{}` and so share one spot; they
    // serve only to exceed the count limit.
    std::string text = "{ \"bubbles\": [";
    for (size_t i = 0; i < count; ++i)
        text += (i ? ", " : "") + ("{ \"q\": " + std::to_string(i) + ", \"r\": 0, \"color\": \"Red\" }");
    text += "], \"source\": { \"x\": -1.5, \"bubbles\": [";
    for (size_t i = 0; i < sources; ++i) text += i ? ", {}" : "{}";
    return text + "], \"star\": {} } }";
}

/// A phase placing formation "pair" `count` times, 2 apart along x.
std::string PairsPhase(size_t count) {
    // With 65 placements x runs from 0 to 128, far beyond the building area, yet the case expects
    // only the count problem: a phase over its limit must not also be checked placement by
    // placement.
    std::string text = "{ \"formations\": [";
    for (size_t i = 0; i < count; ++i)
        text += (i ? ", " : "") + ("{ \"formation\": \"pair\", \"x\": " + std::to_string(2 * i) + " }");
    return text + "] }";
}

/// `depth` objects one inside another: {"a":{"a":...{}...}}.
std::string NestedObjects(size_t depth) {
    // Each level adds the five characters {"a": to the line, so the 33rd opening brace is at
    // column 32 * 5 + 1 = 161, the column that the 40-deep case expects. The innermost {} is one
    // level more than `depth`.
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "{}" + std::string(depth, '}');
}

/// An expected problem; in `message`, {dir} stands for the folder the test loads.
struct Expected {
    // Relative to the test folder; the check joins it to the folder, because the loader reports
    // full paths.
    std::string file;
    // A JSON pointer to the value at fault, with array indices counted from 0. It is empty when
    // the problem concerns the file as a whole or its top-level object.
    std::string pointer;
    std::string message;
    // Compared for every expected problem, so an error that turns into a warning, or the reverse,
    // fails the case even if its text is unchanged.
    bool warning = false;
    bool partial = false;  // `message` need only be part of the problem's message
};

// Keeps warnings readable in the table, where a bare `true` at the end would say little. The
// message must then match in full, as `partial` stays false.
Expected Warning(std::string file, std::string pointer, std::string message) {
    return {std::move(file), std::move(pointer), std::move(message), true};
}

struct BrokenCase {
    // Also becomes part of the test's name, with everything but letters and digits turned into
    // underscores. Two names that differ only in punctuation would therefore collide.
    const char* name;
    // Applied in order, each to the result of the ones before, so a later edit of the same file
    // has to look for text as the earlier ones left it.
    std::vector<Edit> edits;
    std::vector<Expected> problems;  // all of them, in order; none for an edit that stays valid
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Reads in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, in which a non-empty `from` is not found, so the test stops there with the file's name.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the loader opens it. Binary mode keeps the byte order mark and CRLF case exactly as
// written.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Continues the search after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty string is found at every position and the loop would
// not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// These paths, relative to the asset folder, serve both as the file to edit and as the file
// expected in a problem. For the size limit of 65536 bytes, "{}" plus MAX_CONFIG_BYTES - 1 spaces
// is 65537, one too many, and with one space less the file just fits.
const std::string CONFIG = "config/Config.json";
// Holds three colours. Putting Pink in place of Green in the second phase gives level 2 four
// identifiers, since the chain formation still brings Green, while level 3 uses only Blue, Green
// and Pink and stays within the set.
const std::string BUBBLE_SET = "bubbles/BubbleSet.json";
// Its bubbles lie at (1, 0), (0.5, -0.866) and (-1, 0) around a source bubble of radius 0.5. A
// bubble added at (1.2, 0.5) is sqrt(0.04 + 0.25), about 0.539, from the first, hence that number
// in the overlap message.
const std::string PAIR = "formations/pair.json";
// Placed by both phases. A fault inside the formation is listed once, at its own file, but a
// placement outside the building area is listed for each phase that has one.
const std::string CHAIN = "formations/caves/chain.json";
// Places the pair at (-3, 2) and the chain at (3, 0). Moving the pair to x -5.45 puts its third
// bubble at -6.45, and with radius 0.5 it reaches -6.95, past the limit of -5.95.
const std::string OPENING = "phases/opening.json";
// Starts with an inline formation at (0, -4). Moved to y -6.3, its star of size 1.4 reaches down
// to -6.3 - 0.7 = -7, below the limit of -6.825.
const std::string SECOND = "phases/second.json";
// Levels are numbered from 1 through the initial levels and on into the rotation. With two initial
// levels, mainRotation/0 is LEVEL 3, and with one rotation entry LEVEL 4 plays it again. Star
// thresholds count shots left after the winning one, so 12 shots can leave at most 11 and the
// default 10 at most 9.
const std::string LEVELS = "levels/Levels.json";

// One row for each rule, with the full list of problems it must give, so a follow-on problem
// caused by the first also fails the case. An empty list means the edit must stay valid; such rows
// mark the allowed side of a limit next to the row that breaks it. The text in `from` must match
// the fixture character for character. The path constants must stay above this table, because
// objects in one source file are initialised from top to bottom.
const BrokenCase BROKEN_CASES[] = {
    // The files themselves.
    {"bad JSON names line and column",
     {{CONFIG, "", "{\n  \"bombChance\": 0.5,\n}\n"}},
     {{CONFIG, "", "invalid JSON at line 3, column 1: syntax error", false, true}}},
    {"a missing file", {Delete("config/TutorialConfig.json")}, {{"config/TutorialConfig.json", "", "file not found"}}},
    {"a byte order mark and CRLF line ends are fine",
     {{CONFIG, "", "\xEF\xBB\xBF{\r\n  \"bombChance\": 0.1\r\n}\r\n"}},
     {}},
    {"an unknown field lists the known ones",
     {{CHAIN, "\"star\": {}", "\"star\": {}, \"stars\": 1"}},
     {{CHAIN, "/source/stars", "unknown field \"stars\" (expected one of \"x\", \"y\", \"bubbles\", \"star\")"}}},
    // Files no designer writes, each refused by name at once, in little memory: a pipe (reading it
    // would wait for a writer for ever), a device that never ends, a file past its kind's cap, and
    // brackets nested far deeper than any asset needs (open or closed).
    {"a pipe", {Fifo(CONFIG)}, {{CONFIG, "", "is a pipe (FIFO), not a file"}}},
    {"a link to /dev/zero",
     {Link("config/TutorialConfig.json", "/dev/zero")},
     {{"config/TutorialConfig.json", "", "is a device, not a file"}}},
    {"a link to /dev/zero among the formations is listed and refused",
     {Link("formations/zero.json", "/dev/zero")},
     {{"formations/zero.json", "", "is a device, not a file"}}},
    {"a file one byte over its kind's cap",
     {{CONFIG, "", "{}" + std::string(AssetLoader::MAX_CONFIG_BYTES - 1, ' ')}},
     {{CONFIG, "", "too large: 65537 bytes, more than the 64 KB a file of this kind may hold"}}},
    {"a file right at its kind's cap", {{CONFIG, "", "{}" + std::string(AssetLoader::MAX_CONFIG_BYTES - 2, ' ')}}, {}},
    {"200 KB of [",
     {{PAIR, "", std::string(200'000, '[')}},
     {{PAIR, "", "nested too deeply at line 1, column 33: more than 32 arrays and objects one inside another", false,
       true}}},
    {"valid JSON nested 100000 deep",
     {{OPENING, "", std::string(100'000, '[') + std::string(100'000, ']')}},
     {{OPENING, "", "nested too deeply at line 1, column 33", false, true}}},
    {"objects nested 40 deep, over several lines",
     {{LEVELS, "", "\n\n" + NestedObjects(40)}},
     {{LEVELS, "", "nested too deeply at line 3, column 161", false, true}}},
    {"nesting at the cap, with brackets in strings that do not count",
     {{LEVELS, "", "[\"[[[[\\\"{{{{\"," + std::string(31, '[') + std::string(32, ']')}},
     {{LEVELS, "", "expected an object, found an array"}}},
    {"a huge number is printed the way it reads, not as 31 digits",
     {{OPENING, "\"x\": -3, \"y\": 2", "\"x\": 1e30, \"y\": 2"}},
     {{OPENING, "/formations/0",
       "formation \"pair\" reaches outside the building area (x from -5.95 to 5.95, y from -6.825 to 7.875): its "
       "/bubbles/0 at (1e+30, 2) with radius 0.5, and 4 more"}}},
    // Counts no playable file comes near, so the checks between every two parts stay quick.
    {"a formation of more bubbles than a phase could hold",
     {{PAIR, "", Row(AssetLoader::MAX_FORMATION_BUBBLES + 1)}},
     {{PAIR, "/bubbles", "expected at most 1000 bubbles, found 1001 (a phase's building area holds about 200)"}}},
    {"more source bubbles than any source needs",
     {{PAIR, "", Row(3, AssetLoader::MAX_SOURCE_BUBBLES + 1)}},
     {{PAIR, "/source/bubbles", "expected at most 16 source bubbles, found 17"}}},
    {"a phase of too many formations",
     {{OPENING, "", PairsPhase(AssetLoader::MAX_PHASE_FORMATIONS + 1)}},
     {{OPENING, "/formations", "expected at most 64 formations, found 65"}}},
    {"a phase whose formations hold too many bubbles in all",
     {{CHAIN, "", Row(AssetLoader::MAX_FORMATION_BUBBLES)},
      {OPENING, "\"formation\": \"pair\", \"x\": -3, \"y\": 2", "\"formation\": \"caves/chain\", \"x\": -3, \"y\": 20"},
      {OPENING, "{ \"formation\": \"caves/chain\", \"x\": 3 }",
       "{ \"formation\": \"caves/chain\", \"x\": 3 }, { \"formation\": \"caves/chain\", \"x\": 3, \"y\": -20 }"}},
     {{OPENING, "/formations/0", "formation \"caves/chain\" reaches outside the building area", false, true},
      {OPENING, "/formations/1", "formation \"caves/chain\" reaches outside the building area", false, true},
      {OPENING, "/formations/2",
       "the formations up to this one hold 3000 bubbles, more than the 2000 a phase may hold (its building area holds "
       "about 200)"},
      {SECOND, "/formations/1", "formation \"caves/chain\" reaches outside the building area", false, true}}},
    {"a pile of bubbles in one spot is one line a bubble",
     {{PAIR, "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }",
       "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }, { \"x\": -1, \"y\": 0, \"color\": \"Red\" }, "
       "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }"}},
     {{PAIR, "/bubbles/3", "overlaps /bubbles/2 (centres 0 apart, at least 1 needed)"},
      {PAIR, "/bubbles/4", "overlaps /bubbles/2 (centres 0 apart, at least 1 needed)"}}},
    {"a field given twice",
     {{CONFIG, "\"bombChance\": 0.5", "\"bombChance\": 0.5, \"bombChance\": 0.2"}},
     {{CONFIG, "/bombChance", "field \"bombChance\" is given more than once"}}},

    // Types.
    {"unsigned takes no negative number",
     {{CONFIG, "\"currencyPerBubble\": 2", "\"currencyPerBubble\": -2"}},
     {{CONFIG, "/currencyPerBubble", "expected a non-negative whole number, found -2"}}},
    {"unsigned takes no fraction",
     {{CONFIG, "\"currencyPerBubble\": 2", "\"currencyPerBubble\": 2.5"}},
     {{CONFIG, "/currencyPerBubble", "expected a non-negative whole number, found 2.5"}}},
    {"float takes no string",
     {{CONFIG, "\"bombChance\": 0.5", "\"delayBetweenPhases\": \"slow\""}},
     {{CONFIG, "/delayBetweenPhases", "expected a number of at least 0, found \"slow\""}}},
    {"string", {{BUBBLE_SET, "\"Sky\"", "7"}}, {{BUBBLE_SET, "/bubbles/1/name", "expected a string, found 7"}}},
    {"array",
     {{OPENING, "", "{ \"formations\": { \"formation\": \"pair\" } }"}},
     {{OPENING, "/formations", "expected an array, found an object"}}},
    {"object",
     {{PAIR, "\"body\": { \"type\": \"fixed\" }", "\"body\": [\"fixed\"]"}},
     {{PAIR, "/body", "expected an object, found an array"}}},
    {"colour",
     {{BUBBLE_SET, "#3399ff", "#39f"}},
     {{BUBBLE_SET, "/bubbles/1/color", "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"#39f\""}}},
    {"a missing required field",
     {{BUBBLE_SET, "\"name\": \"Sky\", \"color\": \"#3399ff\"", "\"name\": \"Sky\""}},
     {{BUBBLE_SET, "/bubbles/1", "missing required field \"color\""}}},

    // Ranges.
    {"changeBackgroundEvery 0",
     {{CONFIG, "\"changeBackgroundEvery\": 7", "\"changeBackgroundEvery\": 0"}},
     {{CONFIG, "/changeBackgroundEvery", "expected a whole number from 1 to 65535, found 0"}}},
    {"changeBackgroundEvery above 16 bits",
     {{CONFIG, "\"changeBackgroundEvery\": 7", "\"changeBackgroundEvery\": 65536"}},
     {{CONFIG, "/changeBackgroundEvery", "expected a whole number from 1 to 65535, found 65536"}}},
    {"bubbleQueueSize 3",
     {{CONFIG, "\"currencyPerBubble\": 2", "\"bubbleQueueSize\": 3"}},
     {{CONFIG, "/bubbleQueueSize", "expected a whole number from 1 to 2, found 3"}}},
    {"bombChance above 1",
     {{CONFIG, "\"bombChance\": 0.5", "\"bombChance\": 1.5"}},
     {{CONFIG, "/bombChance", "expected a number from 0 to 1, found 1.5"}}},
    {"minBubblesForCollect 11",
     {{CONFIG, "\"currencyPerBubble\": 2", "\"minBubblesForCollect\": 11"}},
     {{CONFIG, "/minBubblesForCollect", "expected a whole number from 1 to 10, found 11"}}},
    {"a shoot force of 0",
     {{CONFIG, "\"currencyPerBubble\": 2", "\"bubbleShootForce\": 0"}},
     {{CONFIG, "/bubbleShootForce", "expected a number greater than 0, found 0"}}},
    {"particle count above 64",
     {{BUBBLE_SET, "\"count\": 20", "\"count\": 65"}},
     {{BUBBLE_SET, "/bubbles/2/particles/count", "expected a whole number from 1 to 64, found 65"}}},
    {"a source bubble of radius 0",
     {{PAIR, "\"radius\": 0.5", "\"radius\": 0"}},
     {{PAIR, "/source/bubbles/0/radius", "expected a number greater than 0, found 0"}}},

    // Formations.
    {"a colour identifier not among the seven, in a formation two phases use, is listed once",
     {{CHAIN, "\"Blue\"", "\"Teal\""}},
     {{CHAIN, "/bubbles/2/color",
       "expected one of \"Red\", \"Blue\", \"Green\", \"Orange\", \"Yellow\", \"Purple\", \"Pink\", found "
       "\"Teal\""}}},
    {"q, r together with x, y",
     {{PAIR, "{ \"q\": 1, \"r\": 0,", "{ \"q\": 1, \"r\": 0, \"x\": 1,"}},
     {{PAIR, "/bubbles/0", "give either q, r (on the lattice) or x, y, not both"}}},
    {"a bubble without a position",
     {{PAIR, "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }", "{ \"color\": \"Red\" }"}},
     {{PAIR, "/bubbles/2", "missing position: give q, r (on the lattice) or x, y"}}},
    {"no source", {{PAIR, "", "{ \"bubbles\": [] }"}}, {{PAIR, "", "missing required field \"source\""}}},
    {"no star",
     {{PAIR, ",\n    \"star\": { \"size\": 0.8 }", ""}},
     {{PAIR, "/source", "missing required field \"star\""}}},
    {"no source bubbles",
     {{PAIR, "[ { \"radius\": 0.5 } ]", "[]"}},
     {{PAIR, "/source/bubbles", "expected at least one source bubble, found an empty array"}}},
    {"overlapping bubbles name both",
     {{PAIR, "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }",
       "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }, { \"x\": 1.2, \"y\": 0.5, \"color\": \"Red\" }"}},
     {{PAIR, "/bubbles/3", "overlaps /bubbles/0 (centres 0.539 apart, at least 1 needed)"}}},
    {"a bubble overlapping a source bubble",
     {{PAIR, "{ \"x\": -1, \"y\": 0,", "{ \"x\": -0.9, \"y\": 0,"}},
     {{PAIR, "/source/bubbles/0", "overlaps /bubbles/2 (centres 0.9 apart, at least 1 needed)"}}},
    {"tangent bubbles touch and do not overlap", {{PAIR, "\"x\": -1, \"y\": 0", "\"x\": 0, \"y\": 1"}}, {}},
    {"a bubble out of reach of the rest",
     {{PAIR, "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }",
       "{ \"x\": -1, \"y\": 0, \"color\": \"Red\" }, { \"x\": 3, \"y\": 0, \"color\": \"Red\" }"}},
     {{PAIR, "/bubbles/3",
       "not connected to the source: no chain of touching bubbles leads from it to a source bubble"}}},
    // From a bubble (0.5) to a source bubble (1.0) the reach is 1.15 * 0.5 + 1.0 = 1.575, not 1.65.
    {"reach is measured from the bubble toward the source: just inside",
     {{CHAIN, "\"y\": -0.5, \"color\": \"Green\"", "\"y\": -0.57, \"color\": \"Green\""},
      {CHAIN, "\"y\": -1.5", "\"y\": -1.57"},
      {CHAIN, "\"y\": -2.5", "\"y\": -2.57"}},
     {}},
    {"reach is measured from the bubble toward the source: just outside",
     {{CHAIN, "",
       R"({ "bubbles": [ { "x": 0, "y": -0.6, "color": "Green" } ], "source": { "x": 0, "y": 1, "bubbles": [ {} ], "star": {} } })"}},
     {{CHAIN, "/bubbles/0",
       "not connected to the source: no chain of touching bubbles leads from it to a source bubble"}}},

    // Phases.
    {"a formation file that is not there",
     {{OPENING, "\"pair\"", "\"ring\""}},
     {{OPENING, "/formations/0/formation", "formation \"ring\" not found (expected {dir}/formations/ring.json)"}}},
    {"a bubble outside the building area",
     {{OPENING, "\"x\": -3, \"y\": 2", "\"x\": -5.45, \"y\": 2"}},
     {{OPENING, "/formations/0",
       "formation \"pair\" reaches outside the building area (x from -5.95 to 5.95, y from -6.825 to 7.875): its "
       "/bubbles/2 at (-6.45, 2) with radius 0.5"}}},
    {"a star outside by half its size",
     {{SECOND, "\"y\": -4", "\"y\": -6.3"}},
     {{SECOND, "/formations/0",
       "the inline formation reaches outside the building area (x from -5.95 to 5.95, y from -6.825 to 7.875): its "
       "/source/star at (0, -6.3) with half size 0.7"}}},
    {"formations of one phase overlapping",
     {{OPENING, "\"x\": 3 }", "\"x\": -2 }"}},
     {{OPENING, "/formations/1",
       "formation \"caves/chain\" overlaps formation \"pair\" at /formations/0: its /source/bubbles/0 and that "
       "one's /bubbles/0"}}},
    {"an inline formation is checked where it is written",
     {{SECOND, "\"star\": {}", "\"stars\": {}"}},
     {{SECOND, "/formations/0/inline/source/stars",
       "unknown field \"stars\" (expected one of \"x\", \"y\", \"bubbles\", \"star\")"},
      {SECOND, "/formations/0/inline/source", "missing required field \"star\""}}},

    // The level catalogue.
    {"no initial level",
     {{LEVELS, "", "{ \"initialLevels\": [] }"}},
     {{LEVELS, "/initialLevels", "expected at least one level, found an empty array"}}},
    {"a level without phases",
     {{LEVELS, "\"phasesPrefabs\": [\"opening\"]", "\"phasesPrefabs\": []"}},
     {{LEVELS, "/initialLevels/0/phasesPrefabs", "LEVEL 1: expected at least one phase, found an empty array"}}},
    {"a level without shots",
     {{LEVELS, "\"bubblesCount\": 25", "\"bubblesCount\": 0"}},
     {{LEVELS, "/mainRotation/0/bubblesCount", "LEVEL 3: expected a whole number of at least 1, found 0"}}},
    {"three stars that need no more shots left than two",
     {{LEVELS, "\"bubblesCount\": 12,",
       "\"bubblesCount\": 12, \"starThresholds\": { \"twoStars\": 4, \"threeStars\": 4 },"}},
     {{LEVELS, "/initialLevels/0/starThresholds/threeStars",
       "LEVEL 1: three stars must need more shots left than two (4), found 4"}}},
    {"three stars that no win can reach",
     {{LEVELS, "\"bubblesCount\": 12,",
       "\"bubblesCount\": 12, \"starThresholds\": { \"twoStars\": 4, \"threeStars\": 12 },"}},
     {{LEVELS, "/initialLevels/0/starThresholds/threeStars",
       "LEVEL 1: three stars need 12 shots left, but with 12 shots at most 11 can be left after the winning one"}}},
    {"three stars out of reach of the default shot count, none given",
     {{LEVELS, "\"bubblesCount\": 12,", "\"starThresholds\": { \"twoStars\": 4, \"threeStars\": 10 },"}},
     {{LEVELS, "/initialLevels/0/starThresholds/threeStars",
       "LEVEL 1: three stars need 10 shots left, but with 10 shots at most 9 can be left after the winning one"}}},
    {"star thresholds with a zero and a field missing",
     {{LEVELS, "{ \"bubblesCount\": 25,", "{ \"bubblesCount\": 25, \"starThresholds\": { \"twoStars\": 0 },"}},
     {{LEVELS, "/mainRotation/0/starThresholds/twoStars", "LEVEL 3: expected a whole number of at least 1, found 0"},
      {LEVELS, "/mainRotation/0/starThresholds", "LEVEL 3: missing required field \"threeStars\""}}},
    {"star thresholds that are not an object",
     {{LEVELS, "{ \"bubblesCount\": 25,", "{ \"bubblesCount\": 25, \"starThresholds\": [2, 5],"}},
     {{LEVELS, "/mainRotation/0/starThresholds", "LEVEL 3: expected an object", false, true}}},
    {"a phase file that is not there",
     {{LEVELS, "[\"opening\", \"second\"]", "[\"opening\", \"two_rings\"]"}},
     {{LEVELS, "/initialLevels/1/phasesPrefabs/1",
       "LEVEL 2: phase \"two_rings\" not found (expected {dir}/phases/two_rings.json)"}}},
    {"more colour identifiers than the bubble set has colours",
     {{SECOND, "\"Green\"", "\"Pink\""}},
     {{LEVELS, "/initialLevels/1",
       "LEVEL 2: uses 4 colour identifiers (\"Red\", \"Blue\", \"Green\", \"Pink\") but the bubble set has only 3 "
       "colours"}}},
    {"a name twice in the bubble set",
     {{BUBBLE_SET, "\"Moss\"", "\"Coral\""}},
     {{BUBBLE_SET, "/bubbles/2/name", "colour \"Coral\" is listed twice (first at /bubbles/0)"}}},
    {"a symbol that is not one of the seven",
     {{BUBBLE_SET, "{ \"name\": \"Sky\", \"color\": \"#3399ff\" }",
       "{ \"name\": \"Sky\", \"color\": \"#3399ff\", \"symbol\": \"heart\" }"}},
     {{BUBBLE_SET, "/bubbles/1/symbol",
       "expected one of \"dot\", \"triangle\", \"square\", \"star\", \"plus\", \"bar\", \"ring\", found \"heart\""}}},
    {"two colours with one symbol is only a warning",
     {{BUBBLE_SET, "{ \"name\": \"Sky\", \"color\": \"#3399ff\" }",
       "{ \"name\": \"Sky\", \"color\": \"#3399ff\", \"symbol\": \"dot\" }"}},
     {Warning(BUBBLE_SET, "/bubbles/1/symbol",
              "symbol \"dot\" is also the symbol of the colour at /bubbles/0: with symbols on, the two look alike")}},
    {"a forced colour the level does not use",
     {{LEVELS, "[\"Red\", \"Green\", \"Red\"]", "[\"Red\", \"Purple\", \"Purple\"]"}},
     {{LEVELS, "/forcedBubblesLevels/0/bubblesOrder/1",
       "LEVEL 1 has no \"Purple\" bubbles (its phases use \"Red\", \"Blue\", \"Green\")"}}},
    {"a forced level past the catalogue plays a rotation level again",
     {{LEVELS, "\"levelToForce\": 1", "\"levelToForce\": 4"}},
     {{LEVELS, "/forcedBubblesLevels/0/bubblesOrder/0",
       "LEVEL 4 (LEVEL 3 again) has no \"Red\" bubbles (its phases use \"Blue\", \"Green\")"}}},
    {"a second forced order for one level is only a warning",
     {{LEVELS, "[\"Red\", \"Green\", \"Red\"] }",
       "[\"Red\"] }, { \"levelToForce\": 1, \"bubblesOrder\": [\"Blue\"] }"}},
     {Warning(LEVELS, "/forcedBubblesLevels/1/levelToForce",
              "LEVEL 1 already has a forced order at /forcedBubblesLevels/0; only that one counts")}},
    {"a forced level that is never played is only a warning",
     {{LEVELS, "\"levelToForce\": 1", "\"levelToForce\": 9"},
      {LEVELS, "{ \"bubblesCount\": 25, \"phasesPrefabs\": [\"second\"] }", ""}},
     {Warning(LEVELS, "/forcedBubblesLevels/0/levelToForce",
              "LEVEL 9 is never played (2 levels and no rotation), so this order is never used")}},

    {"problems in several files are all listed, file by file",
     {{LEVELS, "\"bubblesCount\": 12", "\"bubblesCount\": -12"},
      {CONFIG, "\"bombChance\": 0.5", "\"bombChance\": 2"},
      {PAIR, "\"fixed\"", "\"nailed\""},
      {PAIR, "\"q\": 1, \"r\": 0", "\"q\": 1.5, \"r\": 0"}},
     {{CONFIG, "/bombChance", "expected a number from 0 to 1, found 2"},
      {PAIR, "/body/type", "expected one of \"pinned\", \"fixed\", found \"nailed\""},
      {PAIR, "/bubbles/0/q", "expected a whole number, found 1.5"},
      {LEVELS, "/initialLevels/0/bubblesCount", "LEVEL 1: expected a whole number of at least 1, found -12"}}},
};

// GoogleTest creates a new fixture object for each case, so each one edits a fresh copy of the
// folder and no change carries over to the next.
class BrokenAssetsTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    BrokenAssetsTest() : folder(testing_support::MakeUniqueFolder("assets")) {
        fs::copy(MINIMAL, folder, fs::copy_options::recursive);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the link to a device
    // goes and the device stays.
    ~BrokenAssetsTest() override { fs::remove_all(folder); }

    fs::path folder;
};

/// Opens and closes the write end of every pipe after a few seconds unless stopped first, so a
/// loader that opens a pipe to read it fails the test instead of hanging it.
class PipeUnblocker {
public:
    // The paths are taken by value and moved into the thread's function, so the thread reads
    // nothing that the test body owns.
    explicit PipeUnblocker(std::vector<fs::path> pipes)
        : _thread([pipes = std::move(pipes)](const std::stop_token& stop) {
              // Used by this thread alone: the wait needs a mutex and a condition variable, and
              // nothing else locks or notifies them. The _any variant is the one that can wait on
              // a stop token.
              std::mutex mutex;
              std::condition_variable_any wake;
              std::unique_lock lock(mutex);
              // The predicate is constantly false, so the wait ends only by a stop request or
              // after five seconds, and returns false either way. The second condition tells the
              // two apart: stopped means the load is over and the pipes need no help.
              if (wake.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; }) || stop.stop_requested())
                  return;
              for (const fs::path& pipe : pipes) {
                  // A non-blocking open for writing fails at once when nobody has the pipe open
                  // for reading, so this thread cannot hang itself. If the loader is waiting
                  // there, the open succeeds and releases it, and the close that follows gives it
                  // an end of file.
                  const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
              }
          }) {}

private:
    // The destructor of jthread requests a stop and joins. A quick load therefore does not wait
    // out the five seconds, and the thread has ended before the fixture removes the folder.
    std::jthread _thread;
};

// Applies the case's edits to the copied folder, loads it, and compares the problems one by one
// with the expected ones, in order.
TEST_P(BrokenAssetsTest, ReportsExactlyTheProblem) {
    const BrokenCase& c = GetParam();
    std::vector<fs::path> pipes;
    for (const Edit& edit : c.edits) {
        const fs::path path = folder / edit.file;
        if (edit.remove) {
            // remove returns false for a path that does not exist, so a misspelt file name in the
            // table fails here instead of passing as a deletion.
            ASSERT_TRUE(fs::remove(path)) << edit.file;
            continue;
        }
        if (edit.fifo || !edit.linkTo.empty()) {
            // Must come first, as neither mkfifo nor create_symlink replaces an existing file. The
            // result is not checked because the path may be new, like formations/zero.json.
            fs::remove(path);
            if (edit.fifo) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << edit.file;
                // Remembered so that the unblocker knows which files could hold up a reader.
                pipes.push_back(path);
            } else {
                fs::create_symlink(edit.linkTo, path);
            }
            continue;
        }
        // An empty `from` means `to` is the entire new content, so the old file is not read.
        std::string text = edit.from.empty() ? edit.to : ReadFile(path);
        if (!edit.from.empty()) {
            const size_t at = text.find(edit.from);
            // Stops the case when the fixture no longer contains the text. Without this the file
            // would stay as it was and the case would test nothing.
            ASSERT_NE(at, std::string::npos) << edit.file << " has no " << edit.from;
            // Replaces the first occurrence only, so a `from` that appears several times has to
            // include enough of its surroundings to select the right one.
            text.replace(at, edit.from.size(), edit.to);
        }
        WriteFile(path, text);
    }

    // Started before the load, since a loader that opens a pipe would block inside Load. It is a
    // named object because a temporary would stop and join its thread on this very line.
    const PipeUnblocker unblocker(pipes);
    GameAssets assets;
    // A steady clock is not moved by changes to the system time. The three-second limit below is
    // shorter than the unblocker's five, so a loader that did wait on a pipe comes back too late
    // and fails.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<AssetProblem> problems = AssetLoader::Load(folder.string(), assets);
    // A whole folder loads in milliseconds; seconds would mean reading far more than the files hold.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Must be an assertion, because the loop indexes both lists with the same i. On failure it
    // prints the problems actually reported.
    ASSERT_EQ(problems.size(), c.problems.size()) << testing::PrintToString(Lines(problems));
    for (size_t i = 0; i < problems.size(); ++i) {
        const Expected& expected = c.problems[i];
        std::string message = expected.message;
        // The folder's name differs from run to run, so messages that quote a path hold {dir} in
        // the table and get the real folder here.
        ReplaceAll(message, "{dir}", folder.string());
        SCOPED_TRACE(problems[i].ToString());
        EXPECT_EQ(problems[i].file, (folder / expected.file).string());
        EXPECT_EQ(problems[i].pointer, expected.pointer);
        // A partial message leaves out text such as the JSON parser's own wording or a long list
        // of details, and pins only the piece written in the table.
        if (expected.partial) {
            EXPECT_NE(problems[i].message.find(message), std::string::npos) << message;
        } else {
            EXPECT_EQ(problems[i].message, message);
        }
        EXPECT_EQ(problems[i].warning, expected.warning);
    }
}

// Makes one test for each row, so a failure names its rule and a single case can be run with a
// filter.
INSTANTIATE_TEST_SUITE_P(OneRulePerCase, BrokenAssetsTest, ::testing::ValuesIn(BROKEN_CASES),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "200 KB of [" becomes "200_KB_of__". The cast is needed because
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// Pins the printed form that the other tests and their failure messages rely on: parts joined by a
// colon and a space, with the fields given by position as file, pointer, message and warning.
TEST(AssetProblemTest, PrintsFilePointerAndMessage) {
    EXPECT_EQ((AssetProblem{"assets/formations/ring.json", "/bubbles/3/color", "expected a colour"}).ToString(),
              "assets/formations/ring.json: /bubbles/3/color: expected a colour");
    // An empty pointer is left out together with its separator, so no doubled colon appears.
    EXPECT_EQ((AssetProblem{"assets/config/Config.json", "", "file not found"}).ToString(),
              "assets/config/Config.json: file not found");
    // A warning differs only by its prefix; an error carries no such word.
    EXPECT_EQ((AssetProblem{"assets/levels/Levels.json", "/forcedBubblesLevels/1", "twice", true}).ToString(),
              "warning: assets/levels/Levels.json: /forcedBubblesLevels/1: twice");
}

}  // namespace

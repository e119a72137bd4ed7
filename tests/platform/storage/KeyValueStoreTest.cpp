/*
 * Checks from the outside how a key/value store loads, saves and recovers its JSON file, and how
 * the folder for that file is chosen. The store tests plant files in a temporary folder, open a
 * store, then compare the values it returns, the bytes on disk and the log messages caught by the
 * fixture. Destroying one store and opening another on the same folder stands in for a restart.
 * Two parameterised fixtures extend the common one: damaged contents must be set aside and
 * reported, while a place that cannot be used must make the constructor throw and leave the folder
 * listing unchanged.
 */
#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/storage/DataFolder.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Binary mode and an explicit length keep the bytes exact: CRLF stays CRLF and an embedded NUL
// does not end the text. A failed ASSERT_TRUE returns from this helper only, so the calling test
// is marked failed but runs on.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Report {
    LogLevel level;
    std::string text;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::MakeUniqueFolder("storage-test");
        // The lambda captures the fixture, so it must be taken out again before the fixture dies.
        // SetSink hands back the sink it replaces, which is kept for that purpose.
        previousSink = Log::SetSink([this](LogLevel level, std::string_view text) {
            reports.push_back({level, std::string(text)});
        });
    }

    void TearDown() override {
        // Stores local to a test body are already destroyed here, so whatever they log while
        // closing still lands in the reports. The old sink goes back first because the current one
        // points into this fixture.
        Log::SetSink(previousSink);
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(folder, ignored);
    }

    fs::path prefs() const { return folder / "prefs.json"; }

    std::vector<fs::path> FilesStartingWith(std::string_view prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    }

    // Returns copies in the order they were logged, so a test may index the temporary result
    // directly. Whatever is not Info counts as a problem, warnings as well as errors.
    std::vector<Report> Problems() const {
        std::vector<Report> problems;
        for (const Report& report : reports) {
            if (report.level != LogLevel::Info) problems.push_back(report);
        }
        return problems;
    }

    // Includes the Info messages that Problems() leaves out, to give a failed check its full
    // context.
    std::string AllReports() const {
        std::string all;
        for (const Report& report : reports) all += report.text + "\n";
        return all;
    }

    fs::path folder;
    Log::Sink previousSink;
    std::vector<Report> reports;
};

// There is no Flush in the inner block, so the checks after it hold only if the pending changes
// are on disk once the first store is destroyed. The level is set twice to show that the later
// value wins, and the deleted key shows that removals are saved too.
TEST_F(KeyValueStoreTest, ValuesWrittenAreReadByANewStore) {
    {
        KeyValueStore store(folder);
        EXPECT_EQ(store.path(), prefs());
        store.SetInt("level", 12);
        store.SetInt("level", 13);
        store.SetInt("coins", -40);
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("tutorialSeen", 1);
        store.DeleteKey("tutorialSeen");
        EXPECT_TRUE(store.lastSaveSucceeded());
    }
    KeyValueStore reopened(folder);
    EXPECT_EQ(reopened.GetInt("level"), 13);
    EXPECT_EQ(reopened.GetInt("coins"), -40);
    EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(reopened.HasKey("tutorialSeen"));
    // A finished save must leave no temp file behind.
    EXPECT_TRUE(FilesStartingWith("prefs.json.tmp-").empty());
    EXPECT_TRUE(Problems().empty()) << AllReports();
}

TEST_F(KeyValueStoreTest, FirstLaunchReadsDefaultsWithoutComplaint) {
    // Three folder levels are missing, so opening the store has to create the whole chain and not
    // just the last folder.
    const fs::path profile = folder / "not" / "there" / "yet";
    KeyValueStore store(profile);
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", 1), 1);
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_TRUE(store.lastSaveSucceeded());
    EXPECT_TRUE(fs::is_directory(profile));
    EXPECT_TRUE(Problems().empty()) << AllReports();
}

TEST_F(KeyValueStoreTest, InterruptedWriteNeverLosesTheLastGoodValue) {
    {
        KeyValueStore store(folder);
        store.SetInt("level", 7);
    }
    // A save killed before its rename leaves a torn temp file beside the intact old file.
    const fs::path torn = folder / "prefs.json.tmp-4242";
    // The torn text holds level 8 and stops inside the next key. Reading 7 afterwards therefore
    // proves that the value came from the real file and not from this leftover.
    WriteBytes(torn, "{\n  \"level\": 8,\n  \"co");

    KeyValueStore store(folder);
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_FALSE(fs::exists(torn)) << "a stale temp file is removed at open";

    // Make the next save fail before its rename: a folder sits where its temp file must go.
    // (Tests run as root, so a read-only folder would not stop the write.)
    const fs::path blocker = folder / ("prefs.json.tmp-" + std::to_string(::getpid()));
    // The name ends in this process's id, which is where the store puts its own temp file. Opening
    // a folder for writing fails with EISDIR, whose text is the "Is a directory" looked for below.
    fs::create_directory(blocker);
    // Drops what was logged while opening, so that the count of exactly one problem below covers
    // the failed save alone.
    reports.clear();
    store.SetInt("level", 9);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.lastSaveSucceeded());
    ASSERT_TRUE(store.lastSaveError());
    EXPECT_NE(store.lastSaveError()->find("Is a directory"), std::string::npos) << *store.lastSaveError();
    EXPECT_EQ(store.GetInt("level"), 9) << "the value is still held for this session";
    ASSERT_EQ(Problems().size(), 1u) << AllReports();
    EXPECT_EQ(Problems()[0].level, LogLevel::Error);
    EXPECT_NE(Problems()[0].text.find(prefs().string()), std::string::npos) << Problems()[0].text;
    EXPECT_NE(Problems()[0].text.find("Is a directory"), std::string::npos) << Problems()[0].text;

    fs::remove(blocker);
    // A second store sees only what is on disk. It reads 7 although the first one holds 9 in
    // memory, so the failed save did not touch the old file. The blocker has to be gone before
    // this one opens.
    EXPECT_EQ(KeyValueStore(folder).GetInt("level"), 7);

    // Memory already holds 9, so a store that skipped unchanged values without regard to the
    // failed save would leave 7 on disk.
    store.SetInt("level", 9);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.lastSaveSucceeded()) << "the same value is written again once saving works";
    EXPECT_EQ(KeyValueStore(folder).GetInt("level"), 9);
}

TEST_F(KeyValueStoreTest, ByteOrderMarkCrlfAndSpacingAreAccepted) {
    // Starts with the three-byte UTF-8 byte order mark and mixes tabs, CRLF, spaces around the
    // colon and blank lines at the end. The backup is compared with this same text, so it has to
    // be a byte copy of the file and not the values written out anew.
    const std::string handEdited = "\xEF\xBB\xBF{\r\n\t\"level\" : 12 ,\r\n  \"coins\":-5\r\n}\r\n\r\n";
    WriteBytes(prefs(), handEdited);

    KeyValueStore store(folder);
    EXPECT_EQ(store.GetInt("level"), 12);
    EXPECT_EQ(store.GetInt("coins"), -5);
    EXPECT_TRUE(Problems().empty()) << AllReports();
    EXPECT_TRUE(FilesStartingWith("prefs.json.corrupt-").empty());
    EXPECT_EQ(ReadBytes(folder / "prefs.json.bak"), handEdited) << "a clean load becomes the backup";
}

TEST_F(KeyValueStoreTest, ValuesThatAreNotIntegersSurviveARewrite) {
    // Only level fits a 32-bit integer. 5000000000 is above the maximum of 2147483647 and
    // -3000000000 is below the minimum of -2147483648, so both are integers in JSON yet unusable
    // here.
    const nlohmann::json original = {
        {"level", 2},
        {"name", "Ann"},
        {"ratio", 1.5},
        {"tooBig", 5000000000LL},
        {"tooSmall", -3000000000LL},
        {"owned", {1, 2}},
        {"audio", {{"music", true}}},
        {"muted", false},
        {"cleared", nullptr},
    };
    WriteBytes(prefs(), original.dump(2));
    KeyValueStore store(folder);

    const std::vector<std::string> unusable = {"name",  "ratio", "tooBig", "tooSmall",
                                               "owned", "audio", "muted",  "cleared"};
    // Such a key exists but has no usable integer, so HasKey is true while GetInt falls back to
    // the caller's default. Reading each key twice makes 16 reads for 8 keys, and the check after
    // the loop allows only 8 reports.
    for (const std::string& key : unusable) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
    }
    EXPECT_EQ(Problems().size(), unusable.size()) << "each unusable key is reported once\n" << AllReports();

    store.SetInt("level", 3);
    store.Flush();
    ASSERT_TRUE(store.lastSaveSucceeded());
    nlohmann::json expected = original;
    expected["level"] = 3;
    // Compares parsed values, so the order and spacing of the saved file do not matter, only that
    // the foreign values came through unchanged.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(prefs())), expected);
}

TEST_F(KeyValueStoreTest, NestedValuesWithinTheLimitAreKeptAndSavedOnTheirLine) {
    // As deep as a file may nest (its top-level object is one level), and a string of brackets
    // (after an escaped quote) that is no nesting at all.
    const std::string deep =
        std::string(KeyValueStore::MaxNesting - 1, '[') + "1" + std::string(KeyValueStore::MaxNesting - 1, ']');
    // The JSON text is a quote, an escaped quote, 100 brackets and the closing quote. A depth
    // count that took the escaped quote for the end of the string would see 100 open brackets,
    // more than the limit, and reject the file.
    const std::string note = "\"\\\"" + std::string(100, '[') + "\"";
    const std::string handEdited = "{\"level\": 2, \"deep\": " + deep + ", \"note\": " + note + "}";
    WriteBytes(prefs(), handEdited);

    KeyValueStore store(folder);
    EXPECT_TRUE(Problems().empty()) << AllReports();
    EXPECT_TRUE(FilesStartingWith("prefs.json.corrupt-").empty());
    // The change forces a rewrite. The input lists level first, but the expected output has the
    // keys in alphabetical order: deep, level, note.
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Flush());

    // One top-level entry a line and each value whole on its line: the file grows with what it
    // holds, not with the square of its depth.
    EXPECT_EQ(ReadBytes(prefs()), "{\n  \"deep\": " + deep + ",\n  \"level\": 3,\n  \"note\": " + note + "\n}\n");
}

struct DamagedCase {
    const char* name;
    // A view that owns nothing. The cases point at string literals or at a string of namespace
    // scope, which outlive the tests. The sv suffix on the literals keeps embedded NUL bytes,
    // where a plain char pointer would stop at the first one.
    std::string_view bytes;
    const char* detail;  // what the report must say about where or why
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages instead of a dump of the struct's bytes.
void PrintTo(const DamagedCase& damaged, std::ostream* out) { *out << damaged.name; }

class KeyValueStoreDamagedTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedCase> {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no file
    // set aside it returns an empty path, so front() is not called on an empty vector.
    fs::path KeptAside() const {
        const std::vector<fs::path> aside = FilesStartingWith("prefs.json.corrupt-");
        EXPECT_EQ(aside.size(), 1u);
        return aside.empty() ? fs::path() : aside.front();
    }

    // Returns the first problem whose text contains the given words. Called with the path of the
    // file set aside, it demands that the message tell the player where the damaged file went.
    std::optional<Report> ReportMentioning(std::string_view text) const {
        for (const Report& report : Problems()) {
            if (report.text.find(text) != std::string::npos) return report;
        }
        return std::nullopt;
    }
};

// The first store writes 5 and 120, and a clean reopening copies them to the backup. Only then is
// the main file overwritten with damaged bytes, so the values read next can come from nowhere but
// the backup.
TEST_P(KeyValueStoreDamagedTest, IsKeptAsideAndTheBackupIsUsed) {
    {
        KeyValueStore store(folder);
        store.SetInt("level", 5);
        store.SetInt("coins", 120);
    }
    { KeyValueStore reopened(folder); }  // a clean load refreshes the backup
    WriteBytes(prefs(), GetParam().bytes);
    reports.clear();

    KeyValueStore store(folder);
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_EQ(store.GetInt("coins"), 120);

    const fs::path aside = KeptAside();
    EXPECT_EQ(ReadBytes(aside), GetParam().bytes);
    const std::optional<Report> report = ReportMentioning(aside.string());
    ASSERT_TRUE(report) << AllReports();
    EXPECT_NE(report->text.find(GetParam().detail), std::string::npos) << report->text;
    EXPECT_NE(report->text.find("restored from backup"), std::string::npos) << report->text;

    // The restored values are back in place, so the next launch does not need the backup.
    fs::remove(folder / "prefs.json.bak");
    // With the backup deleted, 5 can only come from the main file, so recovery must have written
    // the restored values there and not just held them in memory.
    EXPECT_EQ(KeyValueStore(folder).GetInt("level"), 5);
}

// No store has run in this folder before, so there is no backup to fall back on. The damaged bytes
// must still be kept, and the message has to be an error that says the game starts with defaults.
TEST_P(KeyValueStoreDamagedTest, WithoutBackupStartsWithDefaults) {
    WriteBytes(prefs(), GetParam().bytes);

    KeyValueStore store(folder);
    EXPECT_FALSE(store.HasKey("level"));
    EXPECT_EQ(store.GetInt("level", 1), 1);

    const fs::path aside = KeptAside();
    EXPECT_EQ(ReadBytes(aside), GetParam().bytes);
    const std::optional<Report> report = ReportMentioning(aside.string());
    ASSERT_TRUE(report) << AllReports();
    EXPECT_EQ(report->level, LogLevel::Error);
    EXPECT_NE(report->text.find(GetParam().detail), std::string::npos) << report->text;
    EXPECT_NE(report->text.find("Starting with defaults"), std::string::npos) << report->text;
}

// Deeper than any file may nest; once, loading this much passed as clean and the first save then
// overflowed the stack.
const std::string kDeepArrays(100000, '[');

INSTANTIATE_TEST_SUITE_P(
    Contents, KeyValueStoreDamagedTest,
    ::testing::Values(DamagedCase{"Truncated", "{\r\n  \"level\": 3,\r\n  \"coins\": "sv, "line 3, column 12"},
                      DamagedCase{"TrailingBrace", "{\"level\": 3}\n}\n"sv, "line 2, column 1"},
                      DamagedCase{"NotAnObject", "[5, 120]\n"sv, "not a JSON object"},
                      DamagedCase{"BinaryGarbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv, "line 1, column 1"},
                      DamagedCase{"Empty", ""sv, "line 1, column 1"},
                      // Valid JSON syntax, but out of the parser's range: every start once failed on it.
                      DamagedCase{"NumberOutOfRange", R"({"LevelsFinishedKey":4,"x":1e400})"sv,
                                  "line 1, column 28: number overflow parsing '1e400'"},
                      DamagedCase{"NestedTooDeep", kDeepArrays, "nested deeper than 64 levels at line 1, column 65"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// A file no one may read, not even root: the store meets it through a link named like its own file.
constexpr const char* kUnreadableForAll = "/proc/sys/vm/drop_caches";

// Tries the open instead of assuming the result, since it depends on the system the tests run on.
// Only EACCES counts: a missing file, for example, gives false and the case is skipped. close()
// runs only after a successful open, so errno still belongs to open() when it is read.
bool UnreadableForAllWorks() {
    const int fd = ::open(kUnreadableForAll, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd < 0 && errno == EACCES;
}

struct UnusableCase {
    // Also becomes part of the generated test name, so it must be unique within the suite and hold
    // only letters, digits or underscores.
    const char* name;
    // Sets the place up under `base` and returns the data folder to open.
    fs::path (*prepare)(const fs::path& base);
    const char* says;
    // What the case needs from its surroundings to mean anything. Cases that leave it out run
    // everywhere, root included.
    enum class Needs { Nothing, NotRoot, UnreadableForAll } needs = Needs::Nothing;
};

void PrintTo(const UnusableCase& unusable, std::ostream* out) { *out << unusable.name; }

class KeyValueStoreUnusableTest : public KeyValueStoreTest, public ::testing::WithParamInterface<UnusableCase> {
protected:
    void TearDown() override {
        // A folder a case locked must be removable again.
        std::error_code ignored;
        // The iterator yields a folder before it descends into it. Giving the owner access in the
        // loop body therefore opens a locked folder just in time for the next step to enter it.
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignored))
            if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        KeyValueStoreTest::TearDown();
    }

    // Sorted because directory order is unspecified, which would make two listings of the same
    // folder differ. A folder that is missing or cannot be read gives an empty list instead of an
    // exception.
    std::vector<std::string> Listing(const fs::path& where) const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(where, ignored)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(KeyValueStoreUnusableTest, SaysAtOnceThatProgressCannotBeKeptThere) {
    const UnusableCase& c = GetParam();
    if (c.needs == UnusableCase::Needs::NotRoot && ::geteuid() == 0)
        GTEST_SKIP() << "root may write and read a folder whatever its mode; the /proc cases cover root";
    if (c.needs == UnusableCase::Needs::UnreadableForAll && !UnreadableForAllWorks())
        GTEST_SKIP() << kUnreadableForAll << " can be read here";
    const fs::path dataFolder = c.prepare(folder);
    // Taken before the store is opened, so that the comparison at the end shows any file created,
    // removed or renamed by the failed attempt.
    const std::vector<std::string> before = Listing(dataFolder);

    std::string message;
    try {
        KeyValueStore store(dataFolder);
        ADD_FAILURE() << "the store opened in " << dataFolder << "\n" << AllReports();
    } catch (const std::runtime_error& e) {
        // Filesystem exceptions derive from runtime_error too and end up here, so catching one
        // proves little. The checks on the message decide whether the store explained the problem
        // itself.
        message = e.what();
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find("--data-dir"), std::string::npos) << "says what to do: " << message;
    // A permission problem is not damage: nothing is called damaged, moved aside or replaced.
    EXPECT_EQ(message.find("damaged"), std::string::npos) << message;
    EXPECT_EQ(AllReports().find("damaged"), std::string::npos) << AllReports();
    EXPECT_EQ(Listing(dataFolder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Places, KeyValueStoreUnusableTest,
    ::testing::Values(
        UnusableCase{"ProcSelf", [](const fs::path&) { return fs::path("/proc/self"); },
                     "Cannot create files in the data folder '/proc/self'"},
        UnusableCase{"UnderAFile",
                     [](const fs::path& base) {
                         // A regular file stands where a parent folder is needed, so creating the
                         // profile folder below it fails for root as well.
                         WriteBytes(base / "a-file", "x");
                         return base / "a-file" / "profile";
                     },
                     "Cannot create the data folder"},
        UnusableCase{"ReadOnlyFolder",
                     [](const fs::path& base) {
                         fs::create_directory(base / "locked");
                         // The folder can be listed and entered but not written to, so only the
                         // creation of files fails.
                         fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                         return base / "locked";
                     },
                     "Cannot create files in the data folder", UnusableCase::Needs::NotRoot},
        UnusableCase{"UnreadableFolder",
                     [](const fs::path& base) {
                         fs::create_directory(base / "closed");
                         // Without any permission bits even looking inside is refused, so the
                         // expected text is the system's own reason.
                         fs::permissions(base / "closed", fs::perms::none);
                         return base / "closed";
                     },
                     "Permission denied", UnusableCase::Needs::NotRoot},
        UnusableCase{"UnreadableFile",
                     [](const fs::path& base) {
                         // The link itself is ordinary and can be removed with the folder. Opening
                         // it leads to the unreadable target.
                         fs::create_symlink(kUnreadableForAll, base / "prefs.json");
                         return base;
                     },
                     "prefs.json' cannot be opened: Permission denied", UnusableCase::Needs::UnreadableForAll},
        // The damaged file stays where it is too: the backup is read before anything is moved.
        UnusableCase{"DamagedFileWithAnUnreadableBackup",
                     [](const fs::path& base) {
                         // The JSON stops before its value, so this file counts as damaged and the
                         // store turns to the backup, which it may not read.
                         WriteBytes(base / "prefs.json", "{\"level\": ");
                         fs::create_symlink(kUnreadableForAll, base / "prefs.json.bak");
                         return base;
                     },
                     "prefs.json.bak' cannot be opened: Permission denied", UnusableCase::Needs::UnreadableForAll}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

class DataFolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    // GoogleTest builds a new fixture object for each test, so this initialiser gives each one its
    // own folder.
    fs::path base = testing_support::MakeUniqueFolder("storage-test");
};

TEST_F(DataFolderTest, OverrideIsCreatedAndUsed) {
    const fs::path wanted = base / "profiles" / "first";
    // The given path must come back unchanged, with its missing parent folders created on the way.
    EXPECT_EQ(DataFolder::Resolve(wanted), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));

    const fs::path file = base / "a-file";
    WriteBytes(file, "x");
    // The path exists but is a regular file, which cannot serve as a data folder.
    EXPECT_THROW(DataFolder::Resolve(file), std::runtime_error);
}

TEST_F(DataFolderTest, DefaultFollowsXdgDataHome) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copies the text, because the pointer from getenv may no longer be valid once setenv changes
    // the variable. An empty optional means it was not set, which is restored with unsetenv and
    // not with an empty value.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);

    // The environment belongs to the whole process, so the result is stored and the old value put
    // back before anything is checked.
    const fs::path resolved = DataFolder::Resolve(std::nullopt);

    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(resolved, base / "Varnok" / "Bubbles");
    EXPECT_TRUE(fs::is_directory(resolved));
}

}  // namespace
}  // namespace engine

/*
 * Checks GameData's static accessors against a key-value store kept in a temporary folder,
 * covering both the values read back and the literal keys they are written under. The GameData
 * calls take no store argument, so the engine in the fixture must hold one before they run. Tests
 * write through GameData and look in the store by key, or go the other way round. Reopen puts
 * another store over the same folder, so that what follows depends on what reached the file and
 * not on what the earlier store held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "platform/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using engine::KeyValueStore;

class GameDataTest : public testing_support::EngineFixture {
protected:
    // The folder is initialised before the body runs, and Reopen needs it to build the store.
    GameDataTest() : folder(testing_support::MakeUniqueFolder("gamedata")) { Reopen(); }
    ~GameDataTest() override {
        engine.SetStore(nullptr);  // its writer finishes before the folder goes
        std::filesystem::remove_all(folder);
    }

    /// A new store over the same file: what a later session reads.
    void Reopen() { engine.SetStore(std::make_unique<KeyValueStore>(folder)); }
    // Dereferences without a check, so a store must be set. Reopen replaces the store, so fetch
    // the reference again afterwards instead of keeping it.
    KeyValueStore& store() { return *engine.store(); }

    std::filesystem::path folder;
};

TEST_F(GameDataTest, AFreshInstallReadsTheDefaults) {
    // Nothing has been written yet, so each getter falls back to its own default.
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
    EXPECT_EQ(GameData::LevelsFinished(), 0);
    EXPECT_EQ(GameData::LastBackgroundIndex(), 0);
    EXPECT_TRUE(GameData::MusicSetting());
    // This build runs on the desktop, where haptics default to on.
    EXPECT_TRUE(GameData::HapticsSetting());
    EXPECT_FALSE(GameData::SymbolsSetting());
}

TEST_F(GameDataTest, StoredValuesReadByTheirRules) {
    // Each row stores a raw integer under a key and reads it through the matching getter.
    // Captureless lambdas convert to the plain function pointer, and the switches are cast to
    // int32_t to share one expected type: symbols stored as -2 reads as true, which becomes 1.
    const struct {
        const char* name;
        std::string_view key;
        int32_t stored;
        int32_t (*read)();
        int32_t expected;
    } cases[] = {
        {"negative levels finished read as 0", GameData::LEVELS_FINISHED_KEY, -3,
         [] { return GameData::LevelsFinished(); }, 0},
        {"levels finished as stored", GameData::LEVELS_FINISHED_KEY, 12, [] { return GameData::LevelsFinished(); }, 12},
        {"gems as stored, even negative", GameData::TOTAL_PLAYER_CURRENCY, -40,
         [] { return GameData::TotalPlayerCurrency(); }, -40},
        {"any non-zero music value is on", GameData::MUSIC_SETTING_KEY, 7,
         [] { return int32_t(GameData::MusicSetting()); }, 1},
        {"music 0 is off", GameData::MUSIC_SETTING_KEY, 0, [] { return int32_t(GameData::MusicSetting()); }, 0},
        {"haptics -1 is on", GameData::HAPTICS_SETTING_KEY, -1, [] { return int32_t(GameData::HapticsSetting()); }, 1},
        {"haptics 0 is off", GameData::HAPTICS_SETTING_KEY, 0, [] { return int32_t(GameData::HapticsSetting()); }, 0},
        {"any non-zero symbols value is on", GameData::SYMBOLS_SETTING_KEY, -2,
         [] { return int32_t(GameData::SymbolsSetting()); }, 1},
        {"symbols 0 is off", GameData::SYMBOLS_SETTING_KEY, 0, [] { return int32_t(GameData::SymbolsSetting()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one store, so a later row overwrites an earlier one with the same key: levels
        // finished goes from -3 to 12.
        store().SetInt(std::string(c.key), c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(GameDataTest, WritesAreDurableAndStoredAsTheKeysTheGameShipsWith) {
    GameData::SetTotalPlayerCurrency(250);
    GameData::SetLevelsFinished(4);
    GameData::SetLastBackgroundIndex(2);
    // Each switch is set to the opposite of its default, so a lost write can't pass as a stored
    // one.
    GameData::SetMusicSetting(false);
    GameData::SetHapticsSetting(false);
    GameData::SetSymbolsSetting(true);
    Reopen();
    // The keys are spelled out instead of using the constants, so renaming a key fails here before
    // it cuts players off from saved values. The fallback of -1 is never written above, which
    // tells a missing key from a stored 0.
    EXPECT_EQ(store().GetInt("totalplayercurrency", -1), 250);
    EXPECT_EQ(store().GetInt("LevelsFinishedKey", -1), 4);
    EXPECT_EQ(store().GetInt("lastbackgroundkey", -1), 2);
    EXPECT_EQ(store().GetInt("musicsettingkey", -1), 0);
    EXPECT_EQ(store().GetInt("hapticsettingkey", -1), 0);
    EXPECT_EQ(store().GetInt("symbolssettingkey", -1), 1);
    GameData::SetMusicSetting(true);
    EXPECT_EQ(store().GetInt("musicsettingkey", -1), 1);
}

TEST_F(GameDataTest, EveryGemWriteRaisesTheEventAfterStoring) {
    std::vector<int32_t> seen;
    // The callback reads the total back itself. Were the event raised before storing, the first
    // entry would be 0 instead of 30.
    auto connection = GameData::OnCurrencyChanged.Subscribe([&] { seen.push_back(GameData::TotalPlayerCurrency()); });
    GameData::SetTotalPlayerCurrency(30);
    // Writing an unchanged total still raises the event.
    GameData::SetTotalPlayerCurrency(30);
    GameData::SetLevelsFinished(1);  // not the gem total: no event
    EXPECT_EQ(seen, (std::vector<int32_t>{30, 30}));
}

TEST_F(GameDataTest, BestStarsAreKeptPerLevelUnderTheirOwnKeysBesideTheOthers) {
    GameData::SetLevelsFinished(7);
    GameData::SetTotalPlayerCurrency(90);
    GameData::SetBestStars(1, 2);
    GameData::SetBestStars(7, 3);
    GameData::SetBestStars(1, 1);  // the game never lowers a best, but the store keeps what it is given
    Reopen();
    EXPECT_EQ(GameData::BestStars(1), 1);
    EXPECT_EQ(GameData::BestStars(7), 3);
    EXPECT_EQ(GameData::BestStars(2), 0) << "a level never won has none";
    EXPECT_EQ(store().GetInt("beststarslevel7", -1), 3);
    EXPECT_EQ(GameData::LevelsFinished(), 7);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 90);
}

TEST_F(GameDataTest, ABrokenBestStarsValueIsReportedReadsAsNoneAndLosesNothing) {
    // Dropping the store first lets its writer finish, so it can't overwrite the file written by
    // hand next. The temporary stream closes at the end of its statement, before Reopen loads the
    // file.
    engine.SetStore(nullptr);
    std::ofstream(folder / "prefs.json") << R"({"beststarslevel3": "three", "beststarslevel4": 9,
        "beststarslevel5": -1, "beststarslevel6": 2, "totalplayercurrency": 120, "LevelsFinishedKey": 5})";
    Reopen();
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // One value of the wrong type, one too high and one too low. The held text is what the warning
    // must quote, so the string keeps its JSON quotation marks.
    const struct {
        int32_t level;
        const char* held;
    } broken[] = {{3, "\"three\""}, {4, "9"}, {5, "-1"}};
    for (const auto& c : broken) {
        SCOPED_TRACE(c.level);
        warnings.clear();
        EXPECT_EQ(GameData::BestStars(c.level), 0);
        // Stops here if the count is wrong, since the checks below index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        const std::string key = "'beststarslevel" + std::to_string(c.level) + "'";
        EXPECT_NE(warnings[0].find(key), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(std::string("holds ") + c.held), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("prefs.json"), std::string::npos) << warnings[0];
    }
    engine::Log::SetSink(previous);
    EXPECT_EQ(GameData::BestStars(6), 2);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), 120);
    EXPECT_EQ(GameData::LevelsFinished(), 5);
    // Read, not repaired: the file keeps what it held and is not set aside.
    EXPECT_TRUE(store().HasKey("beststarslevel3"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

TEST_F(GameDataTest, EverySymbolsWriteRaisesTheEventAfterStoring) {
    std::vector<bool> seen;
    // Raising the event before storing would give false, true, true here, because the first read
    // would still see the default.
    auto connection = GameData::OnSymbolsSettingChanged.Subscribe([&] { seen.push_back(GameData::SymbolsSetting()); });
    GameData::SetSymbolsSetting(true);
    GameData::SetSymbolsSetting(true);
    GameData::SetHapticsSetting(false);  // another switch: no event
    GameData::SetSymbolsSetting(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

}  // namespace

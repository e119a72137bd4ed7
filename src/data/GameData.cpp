/*
 * Maps each piece of progress and each setting to one integer under its own key. Getters and
 * setters go through Read and Write, which look up the engine's current store at each call, so no
 * pointer to it is held here. Setters store what they are given; range checks and defaults are
 * applied on reading. Where a setter raises an event, it does so after the write, so a listener
 * that reads back finds the new value in the store.
 */
#include "data/GameData.h"

#include <algorithm>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// A run without a store (a tool, a test that needs none) reads the defaults and keeps nothing.
int32_t Read(std::string_view key, int32_t defaultValue) {
    const engine::KeyValueStore* store = engine::Engine::Current().store();
    return store ? store->GetInt(std::string(key), defaultValue) : defaultValue;
}

// With no store the value is dropped, yet the currency and symbols setters still raise their
// events.
void Write(std::string_view key, int32_t value) {
    if (engine::KeyValueStore* store = engine::Engine::Current().store()) store->SetInt(std::string(key), value);
}

}  // namespace

int32_t GameData::TotalPlayerCurrency() { return Read(TOTAL_PLAYER_CURRENCY, 0); }

void GameData::SetTotalPlayerCurrency(int32_t value) {
    Write(TOTAL_PLAYER_CURRENCY, value);
    OnCurrencyChanged.Invoke();
}

int32_t GameData::LevelsFinished() { return std::max(Read(LEVELS_FINISHED_KEY, 0), 0); }

void GameData::SetLevelsFinished(int32_t value) { Write(LEVELS_FINISHED_KEY, value); }

int32_t GameData::LastBackgroundIndex() { return Read(LAST_BACKGROUND_KEY, 0); }

void GameData::SetLastBackgroundIndex(int32_t value) { Write(LAST_BACKGROUND_KEY, value); }

namespace {
std::string BestStarsKey(int32_t level) { return std::string(GameData::BEST_STARS_KEY_PREFIX) + std::to_string(level); }
}  // namespace

int32_t GameData::BestStars(int32_t level) {
    const std::string key = BestStarsKey(level);
    // Anything that is not a whole number the store reports itself, and reads as 0.
    const int32_t stars = Read(key, 0);
    // Both ends are checked because the stored number may be anything: 3 is returned as it is,
    // while 4 or -1 goes on to the warning.
    if (stars >= 0 && stars <= MAX_STARS) return stars;
    // Worded as the store words a value it cannot read; the value stays in the file untouched.
    const engine::KeyValueStore* store = engine::Engine::Current().store();
    // With no store Read has already given 0, which passes the check above, so the null test is
    // only a guard.
    const std::string where = store ? " in '" + store->path().string() + "'" : "";
    engine::Log::Warning("Key '" + key + "'" + where + " holds " + std::to_string(stars) +
                         ", not a star count from 0 to " + std::to_string(MAX_STARS) + "; using 0");
    return 0;
}

// Replaces the stored count even with a lower one, so keeping the best result is up to the caller.
void GameData::SetBestStars(int32_t level, int32_t stars) { Write(BestStarsKey(level), stars); }

bool GameData::MusicSetting() { return Read(MUSIC_SETTING_KEY, 1) != 0; }

void GameData::SetMusicSetting(bool on) { Write(MUSIC_SETTING_KEY, on ? 1 : 0); }

bool GameData::HapticsSetting() {
    // The platform decides only while the key is absent; once the player has set the switch, the
    // stored value wins.
    const int32_t defaultValue = engine::Application::platform() == engine::RuntimePlatform::Android ? 0 : 1;
    return Read(HAPTICS_SETTING_KEY, defaultValue) != 0;
}

void GameData::SetHapticsSetting(bool on) { Write(HAPTICS_SETTING_KEY, on ? 1 : 0); }

bool GameData::SymbolsSetting() { return Read(SYMBOLS_SETTING_KEY, 0) != 0; }

void GameData::SetSymbolsSetting(bool on) {
    Write(SYMBOLS_SETTING_KEY, on ? 1 : 0);
    OnSymbolsSettingChanged.Invoke();
}

#pragma once
#include <cstdint>
#include <string_view>

#include "platform/events/OwnedEvent.h"

/// The player's progress and settings, kept as whole numbers in the engine's durable store. Nothing
/// is cached: every read goes to the store, and every write is held there at once and reaches the
/// disk shortly after (see KeyValueStore).
class GameData {
public:
    static constexpr std::string_view TOTAL_PLAYER_CURRENCY = "totalplayercurrency";
    static constexpr std::string_view LEVELS_FINISHED_KEY = "LevelsFinishedKey";
    static constexpr std::string_view LAST_BACKGROUND_KEY = "lastbackgroundkey";
    static constexpr std::string_view MUSIC_SETTING_KEY = "musicsettingkey";
    static constexpr std::string_view HAPTICS_SETTING_KEY = "hapticsettingkey";
    /// Followed by the level number: "beststarslevel7".
    static constexpr std::string_view BEST_STARS_KEY_PREFIX = "beststarslevel";
    static constexpr int32_t MAX_STARS = 3;
    static constexpr std::string_view SYMBOLS_SETTING_KEY = "symbolssettingkey";

    /// Raised after every write of the gem total, changed or not.
    static inline engine::OwnedEvent<GameData> OnCurrencyChanged;
    /// Raised after every write of the symbols switch, so bubbles already in play follow it.
    static inline engine::OwnedEvent<GameData> OnSymbolsSettingChanged;

    static int32_t TotalPlayerCurrency();
    static void SetTotalPlayerCurrency(int32_t value);

    /// Never negative: a negative stored count reads as 0.
    static int32_t LevelsFinished();
    static void SetLevelsFinished(int32_t value);

    static int32_t LastBackgroundIndex();
    static void SetLastBackgroundIndex(int32_t value);

    /// The most stars a win of level `level` has earned: 0 (never won since stars were kept) to
    /// MAX_STARS. A stored value out of that range is reported and reads as 0.
    static int32_t BestStars(int32_t level);
    static void SetBestStars(int32_t level, int32_t stars);

    /// On unless the store holds 0.
    static bool MusicSetting();
    static void SetMusicSetting(bool on);

    /// Off by default on Android (vibration there is opt-in), on elsewhere.
    static bool HapticsSetting();
    static void SetHapticsSetting(bool on);

    /// The colour symbols on bubbles. Off unless the store holds a non-zero value: most players
    /// tell the colours apart without them, and on a small bubble a shape is clutter to them; a
    /// player who needs them turns them on once, from the settings the gear opens.
    static bool SymbolsSetting();
    static void SetSymbolsSetting(bool on);
};

#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Extra values a report may carry (numbers, strings, flags).
using EventProperties = std::map<std::string, nlohmann::json>;

/// The publisher facade's reports. Each call appends one line to "analytics.jsonl" in the data
/// folder, and only while the player consents to analytics (the engine's PrivacyManager::AnalyticsConsent):
///   {"event":"game_started","level":"12","timestamp":"2026-01-31T18:04:05.123Z","properties":null}
///   {"event":"game_finished","level":"12","complete":true,"score":35.0,"timestamp":...,"properties":{...}}
/// "level" is text as given (an int level is written in decimal), or null for a finish without
/// one. Calls never throw into the game.
struct Pipkit {
    static void OnGameStarted(std::string levelName, const EventProperties* eventProperties = nullptr);
    static void OnGameStarted(int level, const EventProperties* eventProperties = nullptr);
    static void OnGameFinished(bool levelComplete, float score, std::string levelName,
                               const EventProperties* eventProperties = nullptr);
    static void OnGameFinished(bool levelComplete, float score, int level,
                               const EventProperties* eventProperties = nullptr);
    /// A finish with no level.
    static void OnGameFinished(bool levelComplete, float score, const EventProperties* eventProperties = nullptr);
};

}  // namespace engine

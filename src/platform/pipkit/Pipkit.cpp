/*
 * Turns game events into JSON lines for the engine's AnalyticsLog. The public overloads bring the
 * level to one form, text or nothing, and all end in Report. Report drops the event unless there
 * is a current engine with a PrivacyManager that holds analytics consent, then builds the line and
 * appends it.
 */
#include "platform/pipkit/Pipkit.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/pipkit/AnalyticsLog.h"
#include "platform/pipkit/PrivacyManager.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

/// UTC, ISO 8601 with milliseconds.
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part below a second: 5007 ms leaves 7, which %03d pads to "007". It
    // comes from the same clock reading as the seconds.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[40];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, static_cast<int>(millis));
    return withMillis;
}

// An absent completion flag or score is left out of the line, while an absent level or property
// set is written as null. Keys appear in the order they are assigned here, because ordered_json
// keeps insertion order.
void Report(const char* event, const std::optional<std::string>& level, const std::optional<bool>& complete,
            const std::optional<float>& score, const EventProperties* properties) {
    if (!Engine::HasCurrent()) return;
    const PrivacyManager* privacy = Engine::Current().FindService<PrivacyManager>();
    // No PrivacyManager counts as no consent.
    if (!privacy || !privacy->AnalyticsConsent) return;
    try {
        Json line;
        line["event"] = event;
        line["level"] = level ? Json(*level) : Json(nullptr);
        if (complete) line["complete"] = *complete;
        if (score) line["score"] = *score;
        line["timestamp"] = Timestamp();
        if (properties) {
            Json object = Json::object();
            // The values are nlohmann::json and the line is ordered_json, a different type, so
            // each value is converted by way of its text. A string that is not valid UTF-8 makes
            // dump throw, and the catch below then drops the whole report.
            for (const auto& [key, value] : *properties) object[key] = Json::parse(value.dump());
            line["properties"] = std::move(object);
        } else {
            line["properties"] = nullptr;
        }
        Engine::Current().Service<AnalyticsLog>().Append(line);
    } catch (const std::exception& e) {
        Log::Warning(std::string("analytics: report '") + event + "' dropped (" + e.what() + ")");
    }
}

}  // namespace

void Pipkit::OnGameStarted(std::string levelName, const EventProperties* eventProperties) {
    Report("game_started", std::move(levelName), std::nullopt, std::nullopt, eventProperties);
}

void Pipkit::OnGameStarted(int level, const EventProperties* eventProperties) {
    // The std::string argument selects the text overload, so this does not call itself.
    OnGameStarted(std::to_string(level), eventProperties);
}

void Pipkit::OnGameFinished(bool levelComplete, float score, std::string levelName,
                            const EventProperties* eventProperties) {
    Report("game_finished", std::move(levelName), levelComplete, score, eventProperties);
}

void Pipkit::OnGameFinished(bool levelComplete, float score, int level, const EventProperties* eventProperties) {
    OnGameFinished(levelComplete, score, std::to_string(level), eventProperties);
}

void Pipkit::OnGameFinished(bool levelComplete, float score, const EventProperties* eventProperties) {
    Report("game_finished", std::nullopt, levelComplete, score, eventProperties);
}

}  // namespace engine

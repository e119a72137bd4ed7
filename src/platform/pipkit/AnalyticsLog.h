#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;

/// The reports file "analytics.jsonl" in the player's data folder (the store's folder), one JSON
/// object a line, for one engine (an engine service). Bounded: a line that would take the file
/// past MAX_BYTES first moves the file to "analytics.jsonl.1" (replacing the older one), then
/// starts a new file with that line, so no line is split or lost. Never throws: a failed write is
/// logged once and the report dropped.
class AnalyticsLog {
public:
    static constexpr std::uintmax_t MAX_BYTES = 1024 * 1024;
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit AnalyticsLog(Engine& engine);

    void Append(const nlohmann::ordered_json& line);
    /// Where lines go: beside the engine's store, once it has one.
    std::optional<std::filesystem::path> path() const;

private:
    void ReportOnce(const std::string& what);

    Engine& _engine;
    bool _reported = false;
};

}  // namespace engine

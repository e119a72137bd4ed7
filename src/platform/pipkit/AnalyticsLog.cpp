#include "platform/pipkit/AnalyticsLog.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {

namespace fs = std::filesystem;

AnalyticsLog::AnalyticsLog(Engine& engine) {
    if (KeyValueStore* store = engine.store()) {
        const fs::path folder = store->path().parent_path();
        _path = (folder.empty() ? fs::path(".") : folder) / FILE_NAME;
    }
}

void AnalyticsLog::ReportOnce(const std::string& what) {
    if (_reported) return;
    _reported = true;
    Log::Warning("analytics: " + what + "; reports are dropped until it works again (said once)");
}

void AnalyticsLog::Append(const nlohmann::ordered_json& line) {
    if (!_path) {
        ReportOnce("no data folder to write reports in");
        return;
    }
    try {
        const std::string text = line.dump() + "\n";
        std::error_code error;
        const std::uintmax_t size = fs::exists(*_path, error) ? fs::file_size(*_path, error) : 0;
        if (!error && size > 0 && size + text.size() > MAX_BYTES) {
            fs::path older = *_path;
            older += ".1";
            fs::rename(*_path, older, error);
            if (error) ReportOnce("cannot rotate " + _path->string() + " (" + error.message() + ")");
        }
        std::FILE* file = std::fopen(_path->string().c_str(), "ab");
        if (!file) {
            ReportOnce("cannot open " + _path->string());
            return;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) ReportOnce("cannot write " + _path->string());
    } catch (const std::exception& e) {
        ReportOnce(std::string("cannot write a report (") + e.what() + ")");
    }
}

}  // namespace engine

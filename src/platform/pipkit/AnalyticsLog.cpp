/*
 * Appends JSON lines to a size-limited file beside the engine's store. Append works out the path
 * afresh on each call, rotates the file if the new line would not fit, then opens, writes and
 * closes it, so no handle is held between calls. ReportOnce keeps a single flag for all kinds of
 * failure, so only the first one is logged.
 */
#include "platform/pipkit/AnalyticsLog.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/storage/KeyValueStore.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace engine {

namespace fs = std::filesystem;

AnalyticsLog::AnalyticsLog(Engine& engine) : _engine(engine) {}

std::optional<fs::path> AnalyticsLog::path() const {
    KeyValueStore* store = _engine.store();
    if (!store) return std::nullopt;
    const fs::path folder = store->path().parent_path();
    // The parent is empty when the store's path is a bare file name, which means the current
    // folder.
    return (folder.empty() ? fs::path(".") : folder) / FILE_NAME;
}

void AnalyticsLog::ReportOnce(const std::string& what) {
    if (_reported) return;
    _reported = true;
    Log::Warning("analytics: " + what + "; reports are dropped until it works again (said once)");
}

void AnalyticsLog::Append(const nlohmann::ordered_json& line) {
    const std::optional<fs::path> target = path();
    if (!target) {
        ReportOnce("no data folder to write reports in");
        return;
    }
    try {
        const std::string text = line.dump() + "\n";
        std::error_code error;
        const std::uintmax_t size = fs::exists(*target, error) ? fs::file_size(*target, error) : 0;
        // An empty or absent file is not rotated, so even a line above the limit gets written.
        // With 1,048,500 bytes on disk, a 76-byte line just fits (1,048,576) and a 77-byte one
        // rotates.
        if (!error && size > 0 && size + text.size() > MAX_BYTES) {
            fs::path older = *target;
            older += ".1";
            fs::rename(*target, older, error);
            if (error) ReportOnce("cannot rotate " + target->string() + " (" + error.message() + ")");
        }
        std::FILE* file = std::fopen(target->string().c_str(), "ab");
        if (!file) {
            ReportOnce("cannot open " + target->string());
            return;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // fclose flushes the buffered bytes, so a full disk may show only here. It also runs after
        // a short write, which releases the handle.
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) ReportOnce("cannot write " + target->string());
#ifdef __EMSCRIPTEN__
        if (written && closed) WebPage::Persist();
#endif
    } catch (const std::exception& e) {
        ReportOnce(std::string("cannot write a report (") + e.what() + ")");
    }
}

}  // namespace engine

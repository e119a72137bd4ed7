#include "platform/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StoreWriter.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileName = "prefs.json";
constexpr std::string_view kBackupSuffix = ".bak";
constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::string_view kCorruptMarker = ".corrupt-";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string OsError(int error) { return std::error_code(error, std::generic_category()).message(); }

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// nlohmann::json's destructor frees and never throws; the check cannot see through it.
struct StoreFile {  // NOLINT(bugprone-exception-escape)
    // Unreadable: the file is there but this user may not read it; nothing is wrong with it.
    enum class State { Absent, Clean, Damaged, Unreadable };
    State state = State::Absent;
    std::string bytes;
    nlohmann::json values;
    std::string problem;  // why a damaged or unreadable file could not be used
};

bool IsPermissionError(int error) { return error == EACCES || error == EPERM; }

// Line and column (both from 1) of a byte offset, so a player editing the file can find the error.
std::string LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first goes deeper than KeyValueStore::MaxNesting, if it does (strings skipped).
std::optional<size_t> TooDeepAt(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > KeyValueStore::MaxNesting) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// Reads a text through to its first error and keeps where that is: the parser's exceptions other
// than parse_error carry no position, but its event interface is told of every error with one.
class ErrorFinder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<size_t> offset;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::json::exception&) override {
        // `position` is just past the token that failed; point at its start.
        offset = position >= lastToken.size() ? position - lastToken.size() : 0;
        return false;
    }
};

std::optional<size_t> ErrorOffset(std::string_view text) {
    ErrorFinder finder;
    nlohmann::json::sax_parse(text, &finder);
    return finder.offset;
}

StoreFile ReadStoreFile(const fs::path& path) {
    StoreFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return file;
        file.state = IsPermissionError(errno) ? StoreFile::State::Unreadable : StoreFile::State::Damaged;
        file.problem = "cannot be opened: " + OsError(errno);
        return file;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            file.state = IsPermissionError(errno) ? StoreFile::State::Unreadable : StoreFile::State::Damaged;
            file.problem = "cannot be read: " + OsError(errno);
            ::close(fd);
            return file;
        }
        file.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);

    file.state = StoreFile::State::Damaged;
    std::string_view text = file.bytes;
    // Editors on Windows like to add a byte order mark; it is not part of the JSON.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    // Checked before parsing: writing such a value back would recurse as deep as it nests.
    if (const std::optional<size_t> tooDeep = TooDeepAt(text)) {
        file.problem = "nested deeper than " + std::to_string(KeyValueStore::MaxNesting) + " levels at " +
                       LineAndColumn(text, *tooDeep);
        return file;
    }
    try {
        file.values = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text starts with its error id and position; keep only the reason.
        const std::string_view what = e.what();
        const size_t reasonStart = what.find(": ");
        const std::string_view reason = reasonStart == std::string_view::npos ? what : what.substr(reasonStart + 2);
        // `byte` counts from 1 and points at the character that failed.
        file.problem =
            "not valid JSON at " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + std::string(reason);
        return file;
    } catch (const nlohmann::json::exception& e) {
        // Any other error of the parser (a number out of range) is damage just the same.
        const std::string_view what = e.what();
        const size_t idEnd = what.find("] ");
        const std::string_view reason = idEnd == std::string_view::npos ? what : what.substr(idEnd + 2);
        file.problem = "not valid JSON";
        if (const std::optional<size_t> at = ErrorOffset(text)) file.problem += " at " + LineAndColumn(text, *at);
        file.problem += ": " + std::string(reason);
        return file;
    }
    if (!file.values.is_object()) {
        file.problem = std::string("not a JSON object: its top level is ") + file.values.type_name();
        return file;
    }
    file.state = StoreFile::State::Clean;
    return file;
}

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

/// Moves a damaged file out of the way under a name no other damaged file has taken; it is never
/// deleted, so whatever the player had can still be rescued by hand.
std::optional<fs::path> KeepAside(const fs::path& path, std::string& error) {
    const fs::path base = WithSuffix(path, std::string(kCorruptMarker) + UtcTimestamp());
    fs::path aside = base;
    std::error_code ec;
    for (int attempt = 2; fs::exists(fs::symlink_status(aside, ec)); ++attempt) {
        aside = WithSuffix(base, "-" + std::to_string(attempt));
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path folder)
    : _folder(std::move(folder)), _path(_folder / kFileName), _backupPath(WithSuffix(_path, kBackupSuffix)) {
    const std::string advice = ". Progress cannot be saved there: pass --data-dir with a folder you can write to.";
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) throw std::runtime_error("Cannot create the data folder " + Quoted(_folder) + ": " + ec.message() + advice);
    // Playing on with every save failing would lose the whole session; say so before it starts.
    if (const std::optional<std::string> error = AtomicFile::CheckCanReplace(_path)) {
        throw std::runtime_error("Cannot create files in the data folder " + Quoted(_folder) + ": " + *error + advice);
    }
    // An earlier store on this folder in this process may still be writing what it was given.
    StoreWriter::WaitForWritersOf(_path);
    RemoveStaleTempFiles();
    _writer = std::make_unique<StoreWriter>(_path);
    Load();
}

KeyValueStore::~KeyValueStore() {
    const bool saved = _writer->Flush();
    if (saved) {
        ReportSaveProblems();
        return;
    }
    _writer->TakeNews();  // said once, below
    Log::Error("Progress not saved to " + Quoted(_path) + ": " + _writer->lastError().value_or("") +
               ". The changes since the last save are lost.");
}

void KeyValueStore::RemoveStaleTempFiles() {
    // Left by a save that died before its rename; the file they were meant to replace is intact.
    const std::string mainTemp = std::string(kFileName) + std::string(kTempMarker);
    const std::string backupTemp = std::string(kFileName) + std::string(kBackupSuffix) + std::string(kTempMarker);
    std::error_code ec;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(mainTemp) && !name.starts_with(backupTemp)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            Log::Info("Removed " + Quoted(it->path()) + ", left by an interrupted save");
        } else if (removeError) {
            Log::Warning("Cannot remove " + Quoted(it->path()) +
                         ", left by an interrupted save: " + removeError.message());
        }
    }
}

namespace {

// Nothing is wrong with a file this user may not read: it is left exactly as it is.
[[noreturn]] void ThrowUnreadable(const fs::path& path, const std::string& problem) {
    throw std::runtime_error("Saved progress " + Quoted(path) + " " + problem +
                             ". Nothing was changed: make it readable, or pass --data-dir with another folder.");
}

}  // namespace

void KeyValueStore::Load() {
    StoreFile file = ReadStoreFile(_path);
    switch (file.state) {
        case StoreFile::State::Absent:
            // First launch: the empty store is written, so the file is there from now on.
            Save();
            return;
        case StoreFile::State::Clean:
            _values = std::move(file.values);
            // Only a file that just loaded cleanly may become the backup.
            if (auto error = AtomicFile::Replace(_backupPath, file.bytes)) {
                Log::Warning("Cannot refresh the backup " + Quoted(_backupPath) + ": " + *error);
            }
            return;
        case StoreFile::State::Unreadable: ThrowUnreadable(_path, file.problem);
        case StoreFile::State::Damaged: break;
    }
    // Read before anything is moved, so that a backup this user may not read stops the start as cleanly.
    StoreFile backup = ReadStoreFile(_backupPath);
    if (backup.state == StoreFile::State::Unreadable) ThrowUnreadable(_backupPath, backup.problem);

    std::string message = "Saved progress " + Quoted(_path) + " is damaged (" + file.problem + "); ";
    std::string asideError;
    const std::optional<fs::path> aside = KeepAside(_path, asideError);
    message += aside ? "kept it as " + Quoted(*aside) : "could not move it aside (" + asideError + ")";

    if (backup.state == StoreFile::State::Clean) {
        _values = std::move(backup.values);
        Log::Warning(message + ". Progress restored from backup " + Quoted(_backupPath) + ".");
    } else {
        const std::string why =
            backup.state == StoreFile::State::Absent ? " does not exist" : " is unusable (" + backup.problem + ")";
        Log::Error(message + ". Backup " + Quoted(_backupPath) + why +
                   ". Starting with defaults: earlier progress is not loaded.");
    }

    // Put a good file back in place so the next launch does not depend on the backup. When the
    // damaged file could not be moved, leave it there rather than overwrite what the player had.
    if (aside) Save();
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(value);
    } else if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(value);
        }
    }
    if (_reportedKeys.insert(key).second) {
        std::string held = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (held.size() > 60) held = held.substr(0, 57) + "...";
        Log::Warning("Key '" + key + "' in " + Quoted(_path) + " holds " + held +
                     ", not a whole number in int32 range; using " + std::to_string(defaultValue));
    }
    return defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    ReportSaveProblems();
    const auto it = _values.find(key);
    // Same value already on disk or on its way: nothing to write, unless writes are failing.
    if (it != _values.end() && it->is_number_integer() && *it == value && lastSaveSucceeded()) return;
    _values[key] = value;
    _reportedKeys.erase(key);
    Save();
}

bool KeyValueStore::HasKey(const std::string& key) const { return _values.contains(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
    ReportSaveProblems();
    if (_values.erase(key) == 0) return;
    _reportedKeys.erase(key);
    Save();
}

bool KeyValueStore::Flush() {
    const bool saved = _writer->Flush();
    ReportSaveProblems();
    return saved;
}

void KeyValueStore::ReportSaveProblems() {
    if (!_writer->hasNews()) return;
    for (const std::optional<std::string>& error : _writer->TakeNews()) {
        if (error) {
            Log::Error("Progress not saved to " + Quoted(_path) + ": " + *error +
                       ". The changes are kept, and saved once writing works again.");
        } else {
            Log::Info("Progress saved to " + Quoted(_path) + " again.");
        }
    }
}

std::optional<std::string> KeyValueStore::lastSaveError() const { return _writer->lastError(); }

void KeyValueStore::Save() {
    // One top-level entry a line, as before, but anything nested written on that line: the file
    // stays in proportion to what it holds. A key that is not valid UTF-8 must not stop every
    // other value from being saved.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    std::string bytes = "{";
    for (const auto& [key, value] : _values.items()) {
        bytes += bytes.size() == 1 ? "\n  " : ",\n  ";
        bytes += nlohmann::json(key).dump(-1, ' ', false, replace);
        bytes += ": ";
        bytes += value.dump(-1, ' ', false, replace);
    }
    bytes += bytes.size() == 1 ? "}\n" : "\n}\n";
    _writer->Submit(std::move(bytes));
}

}  // namespace engine
